// A reward canvas: the reward panels of one screen orientation and their backdrop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class RewardPanel;

/// Holds the reward panels of one orientation, hides them on its first frame and shows the one
/// asked for with a grow-in; the direct child "RewardPanel" is the backdrop shown with a panel.
class RewardCanvas final : public engine::Component {
 public:
  /// The panels of this canvas, found by object name. An empty list counts as absent.
  std::vector<engine::Ref<engine::GameObject>> rewardPanels;

  void Start() override;
  /// Shows every panel named `name` with a grow-in and hides all others.
  void ShowThisRewardPanel(std::string name);
  /// Closes `panel`: hides it and the backdrop, then sends its `panelState` to the host.
  void ClosePanel(RewardPanel& panel);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "RewardCanvas"; }

 private:
  engine::Routine GrowIn(engine::Ref<engine::GameObject> panel);

  engine::Ref<engine::GameObject> rewardPanel;  // the backdrop
};

}  // namespace game
