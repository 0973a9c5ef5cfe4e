// The start-up notice: shown for 3 s (or skipped on some channels) before the main menu, and
// the launch language chosen from the channel.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

/// The notice scene's component.
///
/// `Initialize` (installed by the boot) loads "health" unless it is the active scene; the load
/// takes effect after the first scene's first frame. The first frame asks the channel anew for
/// each of "none", "overseas" and "hwedu" (stopping at a match): a match hides the notice and
/// calls `DownHealth` at once; otherwise the notice shows and `DownHealth` is invoked by name
/// after 3 s of game time. Then "lang" := "en" on "overseas", else "zh".
class Health final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> health;  ///< the notice shown on screen

  /// The start-up hook: whatever scene the build opens first, the notice scene follows it.
  static void Initialize();
  /// First frame: skip or show the notice, then store the launch language.
  void Start() override;
  /// Goes on to the main menu.
  void DownHealth();

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "Health"; }
};

}  // namespace game
