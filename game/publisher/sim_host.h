// A simulated host activity for the desktop and tests: it answers like a phone app would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/host_activity.h"
#include "engine/platform/host_screens.h"

namespace game {

struct HostMethod;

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

  /// Delivers a report as from outside the game, the way a script's `host METHOD` does.
  using OutsideReport = std::function<void(std::string_view method)>;
  /// Pictures the host's screens on `screens` (a window; null: none), after the call's line:
  /// a tip ("showTip"), the privacy notice ("clickYS"), the other games ("moreGame") and the
  /// exit question ("exit", whose confirmation quits the application). A video ("openVideo")
  /// shows only without `autoReports`: the host has not answered it by itself, and the video
  /// played to its end delivers its report through `deliver`.
  void showScreensOn(engine::HostScreens* screens, OutsideReport deliver) {
    screens_ = screens;
    deliver_ = std::move(deliver);
  }
  /// Report `method` came from outside the game (a script's `host` line, or a screen's end):
  /// the screen of the request it completes goes, so a video is not reported twice.
  void reportedFromOutside(std::string_view method);

 private:
  void showScreen(const HostMethod& info, const engine::HostArg& arg);

  SimHostSettings settings_;
  engine::HostScreens* screens_ = nullptr;
  OutsideReport deliver_;
};

}  // namespace game
