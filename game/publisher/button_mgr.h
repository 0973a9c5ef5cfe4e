// The service buttons of the menus: shown by channel and host offer, forwarding to the host.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "game/common/action_event.h"

namespace game {

/// The kind of a service button.
enum class BTN {
  REWARD = 0,    ///< rewarded video
  ORDER = 1,     ///< purchase
  MOREGAME = 2,  ///< more games
  YINSI = 3,     ///< privacy notice
  KEFU = 4,      ///< customer service
  EXIT = 5,      ///< exit
  AGE = 6,       ///< age rating
  LANG = 7,      ///< language switch
};
std::span<const std::string_view> enumNames(BTN);

/// Sits on each service button. On its first frame it hides the button and shows it again when
/// its kind is offered: rewarded video and purchase as the host says, the others by channel
/// (asked of the bridge anew for every comparison). A shown age button shows the age picture
/// "My/Textrues/<age>" under 18 and its text from 18 on. The handlers forward to the bridge or
/// switch the language.
///
/// The exit button always shows again; a kind this build does not know never does. A shown age
/// button hides "img" from age 18 on; under 18 it hides "Text" and sets the override sprite
/// "My/Textrues/<age>" (cleared when there is no such sprite). Handlers: `exit`, `clickYS`,
/// `more`, `changeLang` (saved, then passed to `setLang`), `clickReward` and `clickBuy` (order
/// 0), whose two logging actions are made on first use and kept for the process.
class ButtonMgr final : public engine::Component {
 public:
  BTN name = BTN::REWARD;  ///< the button's kind

  void Start() override;

  /// The bridge's exit flow.
  void exit();
  /// The privacy notice.
  void clickYS();
  /// The channel's more-games page.
  void more();
  /// Switches the saved language: "zh" becomes "en", anything else (unset too) "zh".
  void changeLang();
  /// Asks for a rewarded video that only logs when watched.
  void clickReward();
  /// Starts the purchase of order 0, which only logs when bought.
  void clickBuy();

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "ButtonMgr"; }

 private:
  // Whether this button's kind is offered; asks the bridge as the kind needs.
  bool offered() const;
  // Shows the age picture or the age text of a shown age button.
  void showAge() const;

  // Made on first use and reused by every later click of any service button.
  static Action rewardWatched;
  static Action orderBought;
};

}  // namespace game
