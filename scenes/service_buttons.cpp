// The service-button row.
#include "scenes/service_buttons.h"

#include <iterator>
#include <string>

#include "game/publisher/button_mgr.h"
#include "game/services/localization.h"
#include "scenes/build_helpers.h"

namespace scenes {
namespace {
using game::BTN;

struct ServiceButton {
  const char* object;
  BTN kind;
  const char* handler;  ///< "" for none
  const char* caption;  ///< the language table's key of its caption ("" for its own text)
};
constexpr ServiceButton kServiceButtons[] = {
    {"RewardBtn", BTN::REWARD, "clickReward", "service_video"},
    {"OrderBtn", BTN::ORDER, "clickBuy", "service_buy"},
    {"MoreGameBtn", BTN::MOREGAME, "more", "service_more"},
    {"YinsiBtn", BTN::YINSI, "clickYS", "service_privacy"},
    {"KefuBtn", BTN::KEFU, "", "service_help"},
    {"ExitBtn", BTN::EXIT, "exit", "service_exit"},
    {"AgeBtn", BTN::AGE, "", ""},
    {"LangBtn", BTN::LANG, "changeLang", ""},
};

// Eight in a row fit the 720-pixel width with a margin on each side.
constexpr float kSize = 78;
constexpr float kGap = 10;
// Captions keep this far from their tile's edges, at sizes at which the widest fits on a line.
constexpr float kCaptionInset = 6;
constexpr float kCaption = kSize - 2 * kCaptionInset;
constexpr int kCaptionFont = 20;
constexpr int kAgeTextFont = 16;
// Along the bottom edge of a portrait screen.
constexpr float kRowY = -560;
}  // namespace

void addServiceButtons(engine::GameObject& canvas) {
  constexpr int kCount = static_cast<int>(std::size(kServiceButtons));
  const float rowWidth = kCount * kSize + (kCount - 1) * kGap;
  engine::GameObject& row = uiRect(canvas, "ServiceButtons", 0, kRowY, rowWidth, kSize);
  float x = -rowWidth / 2 + kSize / 2;
  for (const ServiceButton& b : kServiceButtons) {
    engine::GameObject& o = uiRect(row, b.object, x, 0, kSize, kSize);
    x += kSize + kGap;
    artImage(o, "art/service_tile");
    auto& mgr = o.AddComponent<game::ButtonMgr>();
    mgr.name = b.kind;
    auto& button = o.AddComponent<engine::Button>();
    if (*b.handler) button.bind(mgr, b.handler);
    if (b.kind == BTN::AGE) {
      // The rating's picture, or its text from 18 on; the button picks one on its first frame.
      uiRect(o, "img", 0, 0, kSize, kSize).AddComponent<engine::Image>();
      caption(o, "Text", 0, 0, kCaption, kCaption, "age_tip", kAgeTextFont);
    } else if (*b.caption) {
      label(o, "Label", 0, 0, kCaption, kCaption, "", kCaptionFont)
          .AddComponent<game::LocalizationText>()
          .key = b.caption;
    } else {
      // The language a tap switches to.
      caption(o, "Label", 0, 0, kCaption, kCaption, "lang_switch", kCaptionFont);
    }
  }
  // The buttons the channel offers are known on the first frame: the shown ones close up into
  // an evenly spaced row, centred on the screen.
  row.AddComponent<engine::RowLayout>().spacing = kGap;
}

}  // namespace scenes
