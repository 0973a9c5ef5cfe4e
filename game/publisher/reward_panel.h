// A reward panel: the dialog that stands in for a game-state report until the player closes it.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/common/game_state.h"

namespace game {

/// Sits on each reward panel of a reward canvas ("FreeCoinsReward", "UnlockLevelReward"). The
/// panel is found by its object name; closing it sends `panelState` to the host. Each time the
/// panel is shown its close button is hidden, held back for `delayTime` seconds of real time
/// (while the router's `isDelayShows` is set) and then shown, grown from a tenth when the
/// router's `isShowAni` is set: by 0.1 every 0.005 s of real time, to 1.0000001 in floats.
class RewardPanel final : public engine::Component {
 public:
  /// The game-state code this panel stands for; chooses the reward.
  int panelState = state::kMainMenu;
  engine::Ref<engine::GameObject> closeBtn;  ///< the close button; empty: the child "CloseBtn"
  float delayTime = 3.0f;  ///< real seconds before the close button is shown, when delayed

  void OnEnable() override;

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "RewardPanel"; }

 private:
  engine::Routine ShowCloseButton();
};

}  // namespace game
