// Chinese and English texts: the language manager and the texts and images that follow it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/platform/resources.h"
#include "game/services/localization_table.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

/// The language in force and the two text tables from the resource "My/lang". One instance per
/// run, made on the first request and gone with the run's engine; the table and the stored
/// language are read only then.
///
/// Faults of the table ("My/lang") are `[error]` lines, one each; a missing resource is one
/// `[error]`. The first request asks the bridge's channel only when "lang" is absent; a missing
/// bridge reads as not "overseas". The packaged table holds every key the scenes, the front end
/// and the publisher's panels and buttons use (the captions, the service row's `service_*`, the
/// reward panels' `reward_*`, the tips' `tip_*`; `goal_kinds`, `goal_pass`, `goal_reached` and
/// `goal_coins` with `{0}`.. where `GoalText` puts its figures) and no line feed after its last
/// line.
class LocalizationManager {
 public:
  /// The resource the tables are read from.
  static constexpr std::string_view kResource = "My/lang";

  /// The single instance. The first request builds the tables, stores a language if none is
  /// stored yet ("en" on the "overseas" channel, else "zh") and takes the stored one.
  static LocalizationManager& GetInstance();

  /// Makes `lan` the language in force and stores it as "lang"; the value is not checked.
  void setLang(std::string lan);
  /// The text for `key` in the language in force (the Chinese table for "zh", the English one
  /// for anything else), or null when that table has no such key.
  const std::string* GetValue(std::string_view key) const;

  std::string language = "zh";  ///< "zh" Chinese, "en" English
  TextTable dic1;               ///< key → Chinese text
  TextTable dic2;               ///< key → English text

  /// The slot of this run's instance: empty until the first request. It belongs to the run's
  /// engine, so a new run (a test's, too) starts without one.
  static std::unique_ptr<LocalizationManager>& _instance();

 private:
  LocalizationManager();
};

/// Shows the text of `key` in the language in force on the object's UI text, and puts it back
/// every frame when the language or other code changed it.
class LocalizationText final : public engine::Component {
 public:
  std::string key = " ";  ///< table key of the text to show

  void Start() override;
  void Update() override;
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "LocalizationText"; }

 private:
  engine::Text* label();
  bool reported_ = false;  // a missing UI text is said once
};

/// A caption of the interface's own (a panel's heading, a button's caption, a badge) shown in the
/// language in force from the table's text for `key`: written when it shows, when it starts and
/// when the language or the key changes, and otherwise left alone. It only follows the language
/// manager and never brings it into being (the first request may ask the host for the channel):
/// until other code made it, the caption waits with the text it has.
class CaptionText final : public engine::Component {
 public:
  std::string key;  ///< table key of the text to show

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "CaptionText"; }

 private:
  void refresh();
  std::optional<std::string> shownLanguage_;  // of the text last written; none before the first
  std::string shownKey_;
  bool reported_ = false;  // a missing UI text is said once
};

/// Shows `zh` or `en` on the object's UI image for the language in force; any other language
/// keeps the picture it had.
class LocalizationImage final : public engine::Component {
 public:
  std::string key;    ///< the language last applied (not a table key)
  engine::Sprite zh;  ///< picture for "zh"
  engine::Sprite en;  ///< picture for "en"

  void Start() override;
  void Update() override;
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "LocalizationImage"; }

 private:
  void apply();
  bool reported_ = false;
};

}  // namespace game
