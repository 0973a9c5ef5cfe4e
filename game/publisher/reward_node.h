// The receiving end of the host's reports: finished videos, finished and re-delivered orders.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game {

/// Receives the host's reports (kHostReports: RewardSuccess, buySuccess, budan) by method name on
/// the object named kHostReportObject and passes them on: the two successes fire the live
/// bridge's events, a re-delivery is saved.
class RewardNode final : public engine::Component {
 public:
  /// Marks the object to survive scene loads, so reports reach it in every scene.
  void Start() override;
  /// A rewarded video finished: fires the bridge's `rewardEvent`.
  void RewardSuccess();
  /// A purchase finished: fires the bridge's `orderEvent`.
  void buySuccess();
  /// Order `sNum` is to be delivered again: saves 1 under "budan" followed by `sNum` exactly.
  void budan(std::string sNum);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "RewardNode"; }
};

}  // namespace game
