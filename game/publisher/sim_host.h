// A simulated host activity for the desktop and tests: it answers like a phone app would.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/host_activity.h"

namespace game {

/// What the simulated host answers and how it finishes videos and orders.
struct SimHostSettings {
  std::string channel = "xiaomi";  ///< answer to "getChannel"
  std::int32_t age = 8;            ///< answer to "getAge"
  bool reward = true;              ///< answer to "getReward"
  bool order = false;              ///< answer to "getOrder"
  std::int32_t status = 0;         ///< answer to "getStatus"
  std::int32_t plan = 0;           ///< answer to "getPlan"
  bool adProj = true;              ///< answer to "getAdProj"
  /// True: "openVideo" and "pay" report success before the next frame. False: nothing is
  /// reported until someone (a script) delivers the report.
  bool autoReports = true;
};

/// Acts as an Android host offering the methods of the host protocol (kHostMethods): the game
/// takes its Android road. Prints "[host] METHOD [ARG]" for every call it receives, answers the
/// queries from its settings and, with `autoReports`, sends the report a request leads to
/// ("RewardSuccess" for "openVideo", "buySuccess" for "pay") to its receiver through the report
/// queue. A method it does not offer, or a call with the wrong argument or result kind, is an
/// error line and an empty answer.
class SimHost final : public engine::HostActivity {
 public:
  explicit SimHost(SimHostSettings settings) : settings_(std::move(settings)) {}

  bool isAndroid() const override { return true; }
  engine::HostResult invoke(std::string_view method, const engine::HostArg& arg,
                            engine::HostResultKind want) override;

  const SimHostSettings& settings() const { return settings_; }

 private:
  SimHostSettings settings_;
};

}  // namespace game
