// The backend a run shows itself through: the window (or SDL's offscreen one), or headless.
#pragma once

#include <memory>
#include <string>

#include "app/backend_registry.h"
#include "engine/core/engine.h"

namespace app {

/// Headless when asked; otherwise the window (the registry's "sdl" entry), falling back to SDL's
/// offscreen driver with one
/// `[info]` line when no display can be opened (and to headless with one `[warning]` when not
/// even that opens). `assets`: the resources folder the painter reads.
ChosenBackend chooseBackend(engine::Engine& engine, bool headless, const std::string& assets);

/// The script a run on the offscreen driver plays when it was given none, in the assets.
constexpr const char* kOffscreenDemo = "demo/offscreen.script";

}  // namespace app
