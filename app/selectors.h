// Selectors: how a script line names an object, and how that name finds it again. The script
// runner resolves them; the session recorder makes them and checks each with the same
// resolution, so what it writes reaches in a replay what the session reached.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace app {

/// What a selector picked: an object, and the component it named (if any).
struct Selection {
  engine::GameObject* object = nullptr;
  engine::Component* component = nullptr;
};

/// Resolves a selector in `engine` as every script command does, or returns an empty selection
/// and sets `error`.
Selection selectIn(const engine::Engine& engine, std::string_view selector, std::string& error);
/// The button `click SEL` reaches: the selected component if it is one, else the object's first.
engine::Button* buttonOf(const Selection& selection);
/// The component `call SEL OP` runs OP on: the selected one if it has OP, else the object's first
/// that has it; null when none has.
engine::Component* operationTarget(const Selection& selection, std::string_view op);
/// Whether `down SEL`/`up SEL` reach `object`: one of its colliders is enabled.
bool hasEnabledCollider(const engine::GameObject& object);

/// Whether `text` stays one word of a script line (a selector or an operation's name).
bool oneWord(std::string_view text);

// The selectors the recorder writes: the path from the root, else (for a button) `!Handler#N`,
// else `*Class#N` with the fewest objects before; each one checked with `selectIn`. "" when
// none names what it must.

/// A selector whose `down`/`up` reach `object`.
std::string objectSelector(const engine::Engine& engine, const engine::GameObject& object);
/// A selector whose `click` reaches `button`.
std::string buttonSelector(const engine::Engine& engine, const engine::Button& button);
/// A selector whose `call SEL OP` runs `op` on `component`.
std::string componentSelector(const engine::Engine& engine, const engine::Component& component,
                              const std::string& op);

}  // namespace app
