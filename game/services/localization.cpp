// The language manager's first request, text lookup, and the localized text and image.
#include "game/services/localization.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/publisher/constant.h"
#include "game/services/saved_state.h"

namespace game {

namespace {

engine::PrefStore& prefs() {
  return engine::Engine::current().prefs();
}

// The channel decides the first language. Without a bridge there is no channel to ask, which
// reads as any channel other than "overseas".
bool overseas() {
  // The first test guards the call: without a live bridge, `getChannel` is not reached.
  return Constant::instance && Constant::instance->getChannel() == "overseas";
}

// Shows a picture path in the inspector and loads the picture when the path is written.
void spriteField(engine::Inspector& in, std::string_view name, engine::Sprite& sprite) {
  // The inspector works on a copy of the path. Only a path that differs afterwards loads a
  // picture, so merely reading the field costs no load.
  std::string path = sprite.path;
  in.field(name, path);
  if (path != sprite.path) sprite = engine::Resources::loadSprite(path);
}

}  // namespace

LocalizationManager::LocalizationManager() {
  std::optional<std::string> text = engine::Resources::loadText(kResource);
  if (!text) {
    engine::Log::error("LocalizationManager: no resource " + std::string(kResource) +
                       "; every text is empty");
    // Both tables stay empty, so `GetValue` returns null for every key and the texts show nothing.
    return;
  }
  LanguageTable table = parseLanguageTable(*text);
  for (const TableFault& f : table.faults)
    engine::Log::error(std::string(kResource) + " line " + std::to_string(f.line) + ": " + f.what +
                       " (left out)");
  dic1 = std::move(table.zh);
  dic2 = std::move(table.en);
}

// Returned by reference so that `GetInstance` can fill the slot in place.
std::unique_ptr<LocalizationManager>& LocalizationManager::_instance() {
  return engine::Engine::current().runSlot<LocalizationManager>();
}

LocalizationManager& LocalizationManager::GetInstance() {
  std::unique_ptr<LocalizationManager>& slot = _instance();
  if (slot) return *slot;
  slot.reset(new LocalizationManager());
  // The channel is asked only while no language is saved. A first run on channel "xiaomi" saves
  // "zh", and later runs read that back whatever the channel is by then.
  if (!prefs().hasKey(saved::kLang)) prefs().setString(saved::kLang, overseas() ? "en" : "zh");
  slot->setLang(prefs().getString(saved::kLang));
  return *slot;
}

void LocalizationManager::setLang(std::string lan) {
  language = std::move(lan);
  // Stores the member, because `lan` has been moved from by now.
  prefs().setString(saved::kLang, language);
}

const std::string* LocalizationManager::GetValue(std::string_view key) const {
  // Any language other than "zh" reads the English table. The pointer returned leads into the
  // table itself, and null means the key is missing there.
  const TextTable& table = language == "zh" ? dic1 : dic2;
  auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

// ---- LocalizationText ----

engine::Text* LocalizationText::label() {
  // Looked up anew on each call. `Update` comes through here every frame, so `reported_` keeps a
  // missing text to a single error line.
  auto* t = gameObject().GetComponent<engine::Text>();
  if (!t && !reported_) {
    engine::Log::error("LocalizationText: " + gameObject().name + " has no text");
    reported_ = true;
  }
  return t;
}

void LocalizationText::Start() {
  const std::string* value = LocalizationManager::GetInstance().GetValue(key);
  if (engine::Text* t = label()) t->text = value ? *value : std::string();
}

void LocalizationText::Update() {
  // Asked again each frame, so a change of language or of `key` shows without any notice being
  // sent.
  const std::string* value = LocalizationManager::GetInstance().GetValue(key);
  engine::Text* t = label();
  if (!t) return;
  // A missing key shows as an empty text.
  std::string_view want = value ? std::string_view(*value) : std::string_view();
  // Written only on a difference; comparing through a view avoids building a string in the frames
  // where nothing changed.
  if (t->text != want) t->text = std::string(want);
}

void LocalizationText::describe(engine::Inspector& in) {
  in.field("key", key);
}

// ---- CaptionText ----

void CaptionText::refresh() {
  const LocalizationManager* manager = LocalizationManager::_instance().get();
  if (!manager || (shownLanguage_ == manager->language && shownKey_ == key)) return;
  auto* t = gameObject().GetComponent<engine::Text>();
  if (!t) {
    if (!reported_) engine::Log::error("CaptionText: " + gameObject().name + " has no text");
    reported_ = true;
    return;
  }
  // A missing key shows as an empty text, as on a localized text.
  const std::string* value = manager->GetValue(key);
  t->text = value ? *value : std::string();
  shownLanguage_ = manager->language;
  shownKey_ = key;
}

// Shown in the middle of a frame (a panel opening), the caption is written before the frame is
// painted.
void CaptionText::OnEnable() {
  refresh();
}

void CaptionText::Start() {
  refresh();
}

void CaptionText::Update() {
  refresh();
}

void CaptionText::describe(engine::Inspector& in) {
  in.field("key", key);
}

// ---- LocalizationImage ----

void LocalizationImage::apply() {
  // Here `key` is the language last applied, not a lookup key. It is set before the image check,
  // so an object without an image is tried again only after the next language change.
  key = LocalizationManager::GetInstance().language;
  auto* image = gameObject().GetComponent<engine::Image>();
  if (!image) {
    if (!reported_) engine::Log::error("LocalizationImage: " + gameObject().name + " has no image");
    reported_ = true;
    return;
  }
  // Any other language leaves the current picture in place.
  if (key == "zh")
    image->sprite = zh;
  else if (key == "en")
    image->sprite = en;
}

void LocalizationImage::Start() {
  apply();
}

void LocalizationImage::Update() {
  // `apply` brings `key` level with the language, so this runs once for each change.
  if (key != LocalizationManager::GetInstance().language) apply();
}

void LocalizationImage::describe(engine::Inspector& in) {
  in.field("key", key);
  spriteField(in, "zh", zh);
  spriteField(in, "en", en);
}

}  // namespace game
