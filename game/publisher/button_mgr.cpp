// Service-button visibility, the age rating's content, the language switch and the handlers.
#include "game/publisher/button_mgr.h"

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/publisher/constant.h"
#include "game/services/localization.h"
#include "game/services/saved_state.h"

namespace game {

// Both callbacks are static, so all buttons share them and one set once stays for later clicks.
Action ButtonMgr::rewardWatched;
Action ButtonMgr::orderBought;

namespace {
constexpr std::array<std::string_view, 8> kBtnNames = {"REWARD", "ORDER", "MOREGAME", "YINSI",
                                                       "KEFU",   "EXIT",  "AGE",      "LANG"};

// From this age on the rating is shown as the button's text rather than a picture.
constexpr int kAdultAge = 18;
constexpr std::string_view kAgeSprites = "My/Textrues/";
// The only order the game sells.
constexpr int kCoinOrder = 0;

Constant* bridge() {
  Constant* c = Constant::instance.get();
  if (!c) engine::Log::error("ButtonMgr: no live Constant");
  return c;
}

engine::GameObject* childNamed(const engine::GameObject& o, std::string_view name) {
  engine::Transform* t = o.transform().Find(name);
  if (!t) {
    engine::Log::error("ButtonMgr: " + o.name + " has no child " + std::string(name));
    return nullptr;
  }
  return &t->gameObject();
}
}  // namespace

// The argument only picks this overload by its type; its value is not read. The span stays valid
// because the array it views lives for the whole program.
std::span<const std::string_view> enumNames(BTN) {
  return kBtnNames;
}

void ButtonMgr::Start() {
  // Hidden first, so the early return leaves the button inactive; only an offered one is switched
  // on again.
  gameObject().SetActive(false);
  if (!offered()) return;
  gameObject().SetActive(true);
  if (name == BTN::AGE) showAge();
}

bool ButtonMgr::offered() const {
  // Decided before the bridge is fetched, so the exit button shows even when there is no live
  // Constant; the other kinds stay hidden then.
  if (name == BTN::EXIT) return true;
  // Each comparison asks the bridge for the channel again, stopping at the first that decides.
  Constant* c = bridge();
  if (!c) return false;
  switch (name) {
    case BTN::REWARD:
      return c->getReward();
    case BTN::ORDER:
      return c->getOrder();
    case BTN::MOREGAME:
      return c->getChannel() == "oppo";
    case BTN::YINSI:
      return c->getChannel() != "none" && c->getChannel() != "overseas";
    case BTN::KEFU:
      return c->getChannel() == "oppo" || c->getChannel() == "vivo" || c->getChannel() == "hwedu";
    case BTN::AGE:
      return c->getChannel() == "vivo";
    case BTN::LANG:
      return c->getChannel() == "hw";
    default:
      return false;  // a kind this game does not know
  }
}

void ButtonMgr::showAge() const {
  // Both children and the bridge are looked up before the test, so each one missing gets its own
  // error line, and neither child is touched unless all three are there.
  engine::GameObject* img = childNamed(gameObject(), "img");
  engine::GameObject* text = childNamed(gameObject(), "Text");
  Constant* c = bridge();
  if (!img || !text || !c) return;
  // One of the two children is switched off: at 18 or above the picture goes and the text stays,
  // while at 12 the text goes and the picture is looked up as My/Textrues/12.
  if (c->getAge() >= kAdultAge) {
    img->SetActive(false);
    return;
  }
  text->SetActive(false);
  // An age without a picture clears the override: the image keeps its own sprite.
  const std::string path = std::string(kAgeSprites) + std::to_string(c->getAge());
  if (auto* image = img->GetComponent<engine::Image>())
    image->overrideSprite = engine::Resources::loadSprite(path);
}

void ButtonMgr::exit() {
  if (Constant* c = bridge()) c->exit();
}

void ButtonMgr::clickYS() {
  if (Constant* c = bridge()) c->clickYS();
}

void ButtonMgr::more() {
  if (Constant* c = bridge()) c->moreGame();
}

void ButtonMgr::changeLang() {
  engine::PrefStore& prefs = engine::Engine::current().prefs();
  // Anything other than zh, including a language never stored, switches to zh; only a stored zh
  // gives en.
  const std::string lang = prefs.getString(saved::kLang, "") == "zh" ? "en" : "zh";
  prefs.setString(saved::kLang, lang);
  LocalizationManager::GetInstance().setLang(lang);
}

void ButtonMgr::clickReward() {
  // The fallback only logs, and is put in only while no callback is set, so one assigned earlier
  // is kept.
  if (!rewardWatched) rewardWatched = [] { engine::Log::info("激励回调成功"); };
  if (Constant* c = bridge()) c->openVideo(rewardWatched);
}

void ButtonMgr::clickBuy() {
  // Same rule as in clickReward: a purchase callback set earlier wins over this logging one.
  if (!orderBought) orderBought = [] { engine::Log::info("计费回调成功"); };
  if (Constant* c = bridge()) c->pay(kCoinOrder, orderBought);
}

void ButtonMgr::describe(engine::Inspector& in) {
  in.field("name", name);
  in.method("exit", &ButtonMgr::exit);
  in.method("clickYS", &ButtonMgr::clickYS);
  in.method("more", &ButtonMgr::more);
  in.method("changeLang", &ButtonMgr::changeLang);
  in.method("clickReward", &ButtonMgr::clickReward);
  in.method("clickBuy", &ButtonMgr::clickBuy);
}

}  // namespace game
