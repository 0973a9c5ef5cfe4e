// The start-up notice: shown for 3 s (or skipped on some channels) before the main menu, and
// the launch language chosen from the channel.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

/// The notice scene's component.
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
