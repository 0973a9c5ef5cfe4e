// The game's language resource: well formed, two texts for every key, and a key for every
// localized text of every scene.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "game/services/localization.h"
#include "tests/game/audio_world.h"

namespace {

// Loads the packaged language text, checks its raw form and parses it into the Chinese and English
// tables that both tests use. One test compares the two tables key by key; the other loads three
// scenes, gathers the keys of their localized texts and captions, and looks each up in both
// tables. The resource root set here is shared by the whole process.
game::LanguageTable gameTable() {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  std::optional<std::string> text = engine::Resources::loadText("My/lang");
  EXPECT_TRUE(text);
  EXPECT_FALSE(text->empty());
  // A final line feed would open one more line, which the parser reports as empty.
  EXPECT_NE(text->back(), '\n');
  EXPECT_EQ(text->find('\r'), std::string::npos);
  return game::parseLanguageTable(*text);
}

TEST(LanguageResource, IsWellFormedWithBothTextsForEveryKey) {
  game::LanguageTable t = gameTable();
  EXPECT_TRUE(t.faults.empty());
  for (const auto& [key, zh] : t.zh) {
    EXPECT_FALSE(zh.empty()) << key;
    // A key missing from the English table makes at() throw, which also fails the test.
    EXPECT_FALSE(t.en.at(key).empty()) << key;
    EXPECT_NE(zh, t.en.at(key)) << key;
  }
  // The front end's texts are there before its scenes are.
  for (const char* key : {"title", "play", "settings", "back", "level", "pause", "resume", "replay",
                          "next_level", "main_menu", "coins", "notice", "music"})
    EXPECT_TRUE(t.zh.contains(key)) << key;
}

TEST(LanguageResource, HoldsTheKeyOfEveryLocalizedTextInEveryScene) {
  game::LanguageTable t = gameTable();
  audio_test::World w;
  std::set<std::string> keys;
  for (const char* scene : {"health", "MainMenu", "GamePlay"}) {
    w.engine.loadScene(scene);
    w.engine.forEachObject([&](engine::GameObject& o) {
      if (auto* text = o.GetComponent<game::LocalizationText>()) keys.insert(text->key);
      if (auto* caption = o.GetComponent<game::CaptionText>()) keys.insert(caption->key);
      return true;
    });
  }
  // With no keys gathered, the loop below would pass without checking anything.
  EXPECT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    EXPECT_TRUE(t.zh.contains(key)) << key;
    EXPECT_TRUE(t.en.contains(key)) << key;
  }
}

}  // namespace
