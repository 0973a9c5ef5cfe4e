// The host bridge: the game's only road to the host activity, with caches and a test mode.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/host_activity.h"
#include "game/common/action_event.h"
#include "game/publisher/host_protocol.h"

namespace game {

/// The host bridge. Each operation calls one host method by name, with the log text and test-mode
/// behaviour the host protocol (kHostMethods) gives it. In test mode the host is never
/// called and queries give fixed test answers; off Android the bridge answers from its caches;
/// on Android it asks the host and keeps the answers. Rewarded videos and purchases finish
/// through `rewardEvent` and `orderEvent`, which the host's reports fire (RewardNode).
class Constant final : public engine::Component {
 public:
  /// The live bridge that every caller uses; the first bridge keeps it while it lives.
  static engine::Ref<Constant> instance;

  bool isTest = true;               ///< test mode: the host is never called
  int nStatus = 0;                  ///< cache of "getStatus"
  bool bAdProj = true;              ///< cache of "getAdProj"
  bool bReward = true;              ///< cache of "getReward": rewarded videos offered
  bool bOrder = false;              ///< cache of "getOrder": purchases offered
  int nPlan = 0;                    ///< cache of "getPlan"
  std::string sChannel = "xiaomi";  ///< cache of "getChannel": the distribution channel
  int nAge = 8;                     ///< cache of "getAge": the age rating in years
  /// Holds the pending rewarded-video action; "RewardSuccess" fires it.
  ActionEvent rewardEvent;
  /// Holds the pending purchase action; "buySuccess" fires it.
  ActionEvent orderEvent;

  void Awake() override;

  // Queries: each logs its prefix and the value cached before the call.
  /// Status number; test answer 0.
  int getStatus();
  /// Ad-project flag; test answer false.
  bool getAdProj();
  /// Whether rewarded videos are offered; test answer false.
  bool getReward();
  /// Whether purchases are offered; test answer false.
  bool getOrder();
  /// The distribution channel's name; test answer "none".
  std::string getChannel();
  /// The age rating in years; test answer 18.
  int getAge();
  /// Plan number; test answer 0.
  int getPlan();

  // Commands.
  /// Starts the host's exit flow; in test mode quits the application at once.
  void exit();
  /// Opens the channel's more-games page.
  void moreGame();
  /// Opens the privacy notice (silent in test mode).
  void clickYS();
  /// Reports a tap on the play field (silent in test mode).
  void wuchu();
  /// Shows `s` to the player as a short tip (silent in test mode).
  void showTip(std::string s);
  /// Reports game-state code `num`.
  void changeState(int num);
  /// Asks for a rewarded video; `call` becomes the only pending action of this bridge in
  /// `rewardEvent`. It runs before this returns in test mode and off Android, otherwise when the
  /// host reports success (each report runs it again, until the next request replaces it).
  void openVideo(Action call);
  /// Starts the purchase of order `num`, with `call` handled as in openVideo via `orderEvent`.
  void pay(int num, Action call);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "Constant"; }

 private:
  enum class Road { Test, Android, Elsewhere };
  Road road() const;
  // Whether call `m` logs on this bridge's road (some are silent in test mode).
  bool logs(const HostMethod& m) const;
  // Logs query `id` with the cache held before the call, then answers on this bridge's road.
  template <class T>
  T query(HostMethodId id, T& cache);
  // Logs call `m` with its argument, as the protocol's log text says.
  void logCall(const HostMethod& m, const engine::HostArg& arg) const;
  // Takes this bridge's road for command `m`: the host on Android, the protocol's test-mode
  // action in test mode. True when the request must finish here: no host will report it.
  bool reach(const HostMethod& m, engine::HostArg arg);
  // Logs and runs command `id`.
  void send(HostMethodId id, engine::HostArg arg = {});
  // Logs request `id`, makes `call` this bridge's pending action in `event` and reaches the host;
  // off Android `event` fires at once.
  void request(HostMethodId id, engine::HostArg arg, ActionEvent& event, ActionEvent::Handle& own,
               Action call);
  // The operation scripts call for host method `id`; null when scripts cannot call it.
  static void (Constant::*scriptOperation(HostMethodId id))();
  // Replaces this bridge's own earlier action in `event` by `call`.
  static void replaceOwn(ActionEvent& event, ActionEvent::Handle& own, Action call);
  // Scripts and buttons call queries for their effect; the answer is dropped.
  template <auto Query>
  void callDroppingAnswer() {
    (void)(this->*Query)();
  }

  ActionEvent::Handle ownReward_ = ActionEvent::kNone;
  ActionEvent::Handle ownOrder_ = ActionEvent::kNone;
};

}  // namespace game
