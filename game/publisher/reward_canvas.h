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
///
/// A panel grows in in real time: from 0.1 by 0.075 every 0.01 s past 1.2, then back by 0.05 to
/// 0.975 (shown at once when the router's `isShowAni` is off). The get-reward video's action logs
/// "领取奖励", then the reward line ("领取 200 金币" or "解锁更多关卡"), pays (200 "Coins" and
/// `UpdateUI` of the live main menu, `MainMenu::Instance`, if any; or "UnlockLevel" + 5, not
/// capped at the last level) and closes the panel as its close button does ("Click"). The
/// double-reward action logs "领取双倍奖励" and pays twice that without a line of its own. Buttons
/// bind the overloads that take the panel's object name, looked up in `rewardPanels`. A video's
/// action holds the canvas and the panel weakly, so a late or repeated "RewardSuccess" after
/// either is gone does nothing.
class RewardCanvas final : public engine::Component {
 public:
  /// The panels of this canvas, found by object name. An empty list counts as absent.
  std::vector<engine::Ref<engine::GameObject>> rewardPanels;

  void Start() override;
  /// Shows every panel named `name` with a grow-in and hides all others.
  void ShowThisRewardPanel(std::string name);
  /// Closes `panel`: hides it and the backdrop, then sends its `panelState` to the host.
  void ClosePanel(RewardPanel& panel);

  // Click handlers of a panel's buttons. Buttons bind the overloads taking text with the name of
  // their own panel, which is looked up in `rewardPanels`.
  /// Close button: "Click", then the panel closes.
  void OnCloseBtnClick(RewardPanel& panel);
  void OnCloseBtnClick(std::string panel);
  /// Get-reward button: asks for a rewarded video; once watched, pays the panel's reward (200
  /// coins for state 1, five more levels for state 3, nothing otherwise) and closes the panel.
  void OnGetRewardBtnClick(RewardPanel& panel);
  void OnGetRewardBtnClick(std::string panel);
  /// Double-reward button: asks for a rewarded video; once watched, pays twice the panel's
  /// reward (400 coins, ten more levels) and closes the panel.
  void OnDoubleRewardBtnClick(RewardPanel& panel);
  void OnDoubleRewardBtnClick(std::string panel);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "RewardCanvas"; }

 private:
  engine::Routine GrowIn(engine::Ref<engine::GameObject> panel);
  // The first panel of the list named `name`, or null (after an error line).
  RewardPanel* panelNamed(const std::string& name) const;
  // Asks the bridge for a rewarded video that runs `watched` with the panel, while it lives.
  void requestVideo(RewardPanel& panel, void (*watched)(RewardCanvas&, RewardPanel&));

  engine::Ref<engine::GameObject> rewardPanel;  // the backdrop
};

}  // namespace game
