// The panel-state router: game-state codes go to the host, or a reward panel is shown instead.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/publisher/reward_canvas.h"

namespace game {

/// The single entry for game-state reports. With rewards on and a panel named, the panel is shown
/// on the current reward canvas and its own code goes to the host when it closes; otherwise the
/// code goes to the host at once. Survives scene loads; each new router takes over `Instance`.
class RewardController final : public engine::Component {
 public:
  /// The live router.
  static engine::Ref<RewardController> Instance;

  bool isPortrait = true;    ///< use the portrait reward canvas, else the landscape one
  bool isShowAni = true;     ///< reward panels and their close buttons grow in
  bool isDelayShows = true;  ///< a panel's close button shows only after the panel's delay
  bool isReward = false;     ///< reward panels are on; the bridge's answer on the first frame
  engine::Ref<RewardCanvas> currentCanvas;  ///< the reward canvas in use, set on the first frame

  void Awake() override;
  void Start() override;
  /// Reports game-state code `state`, or shows the panel `rewardPanel` instead when rewards are
  /// on and a name is given (any name, even one that matches no panel). `dataKey` is ignored.
  void ChangeThePanelState(int state, std::string rewardPanel, std::string dataKey);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "RewardController"; }
};

}  // namespace game
