// The game's scenes in build order: 0 "health", 1 "MainMenu", 2 "GamePlay".
#pragma once

#include "engine/core/engine.h"

namespace scenes {

/// Registers every scene builder with the engine, in build order.
void registerScenes(engine::Engine& engine);
/// True for the name of a scene of the build.
bool isScene(std::string_view name);

/// Builders, one per scene.
void buildHealth(engine::Scene& scene);
void buildMainMenu(engine::Scene& scene);
void buildGamePlay(engine::Scene& scene);

}  // namespace scenes
