// The language manager's first request, lookups in the language in force, and the localized
// texts and images that follow a language switch at the next frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/publisher/constant.h"
#include "game/services/localization.h"
#include "tests/game/audio_world.h"
#include "tests/support/run_script.h"

namespace {
using audio_test::World;
using game::LocalizationManager;

// Runs the language manager inside a whole simulated game and checks it through its return values,
// the stored "lang" preference and the captured log lines. Each test builds an assets folder and
// then a World on top of it; the manager is made by the first GetInstance call, so a preference or
// channel meant to decide the language has to be set before that call. Later changes go through
// setLang, which lookups obey at once and scene components at the next frame. In this table
// "empty" has a key but empty texts, which sets it apart from a key that is absent.
const char* kTable = "start=开始=Start\ntitle=冰箱=Fridge\nempty===";

/// An assets folder holding `lang` as My/lang (or no My/lang when null) and the game's sounds.
class Assets {
 public:
  // The sounds are linked rather than copied. With a null `lang` the folder My still exists, so
  // just the resource itself is absent.
  explicit Assets(const char* lang) {
    std::filesystem::create_directories(dir_.file("My"));
    std::filesystem::create_directory_symlink(std::string(FF_DEFAULT_ASSETS) + "/sounds",
                                              dir_.file("sounds"));
    // Binary mode keeps the line feeds as given, so line numbers and field bytes reach the parser
    // unchanged on every platform.
    if (lang) std::ofstream(dir_.file("My/lang"), std::ios::binary) << lang;
  }
  const std::string& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

std::string valueOf(const char* key) {
  const std::string* v = LocalizationManager::GetInstance().GetValue(key);
  return v ? *v : "<none>";
}

TEST(LocalizationManager, LooksUpTheChineseTableForZhAndTheEnglishOneForAnythingElse) {
  Assets assets(kTable);
  World w(assets.path());
  w.engine.prefs().setString("lang", "zh");
  EXPECT_EQ(LocalizationManager::GetInstance().language, "zh");
  EXPECT_EQ(valueOf("start"), "开始");
  EXPECT_EQ(valueOf("missing"), "<none>");
  // The match with "zh" is exact, so even "ZH" and the empty string select the English table,
  // while the preference keeps the odd value as given.
  for (const char* other : {"en", "fr", "", "ZH"}) {
    LocalizationManager::GetInstance().setLang(other);
    EXPECT_EQ(w.engine.prefs().getString("lang"), other);
    EXPECT_EQ(valueOf("start"), "Start") << other;
    EXPECT_EQ(valueOf("empty"), "") << other;
    EXPECT_EQ(valueOf("开始"), "<none>") << other;  // no fallback to the other table
  }
}

struct FirstRequest {
  const char* name;
  const char* stored;    ///< "lang" before the request, null for none
  bool bridge;           ///< a bridge is in the scene
  bool testMode;         ///< its test mode (channel "none")
  const char* channel;   ///< its cached channel
  const char* language;  ///< the language in force after the request
  bool asksChannel;
};

class FirstRequestTest : public ::testing::TestWithParam<FirstRequest> {};

// Runs one first request under the case's store, bridge and channel, then changes the store to
// show that the answer was settled for good.
TEST_P(FirstRequestTest, StoresALanguageFromTheChannelOnlyWhenNoneIsStored) {
  const FirstRequest& c = GetParam();
  Assets assets(kTable);
  World w(assets.path(), 7, false);
  // The bridge has to be in place before the case can set its fields or destroy it, hence one
  // frame first.
  w.frames(1);
  if (c.stored) w.engine.prefs().setString("lang", c.stored);
  if (c.bridge) {
    game::Constant::instance->isTest = c.testMode;
    game::Constant::instance->sChannel = c.channel;
  } else {
    engine::GameObject::Destroy(game::Constant::instance->gameObject());
    // The destroyed bridge is gone only after a frame has run. The assertion then stops the case
    // if it is still there, since the request would otherwise ask it for the channel.
    w.frames(1);
    ASSERT_FALSE(game::Constant::instance);
  }
  // Drops the start-up lines, so the getChannel count below covers the request alone.
  w.lines.clear();
  LocalizationManager& m = LocalizationManager::GetInstance();
  EXPECT_EQ(m.language, c.language);
  // The language in force is also written to the store: with nothing stored and channel
  // "overseas", "lang" reads "en" afterwards.
  EXPECT_EQ(w.engine.prefs().getString("lang"), c.language);
  EXPECT_EQ(w.linesWith("[info] getChannel").size(), c.asksChannel ? 1u : 0u) << w.joined();
  EXPECT_TRUE(w.linesWith("[error]").empty()) << w.joined();
  // Later requests read neither the store nor the channel again.
  w.engine.prefs().setString("lang", std::string(c.language) == "zh" ? "en" : "zh");
  EXPECT_EQ(&LocalizationManager::GetInstance(), &m);
  EXPECT_EQ(m.language, c.language);
  EXPECT_EQ(w.linesWith("[info] getChannel").size(), c.asksChannel ? 1u : 0u);
}

// With nothing stored, just the channel "overseas" gives "en". Test mode hides a cached "overseas"
// behind channel "none" and so gives "zh", and a missing bridge gives "zh" without a getChannel
// line. A stored value wins unchecked, even "fr".
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRequestTest,
    ::testing::Values(
        FirstRequest{"OverseasGivesEnglish", nullptr, true, false, "overseas", "en", true},
        FirstRequest{"AnotherChannelGivesChinese", nullptr, true, false, "oppo", "zh", true},
        FirstRequest{"TestModeIsChannelNone", nullptr, true, true, "overseas", "zh", true},
        FirstRequest{"NoBridgeIsNotOverseas", nullptr, false, false, "", "zh", false},
        FirstRequest{"AStoredLanguageIsKept", "en", true, false, "oppo", "en", false},
        FirstRequest{"AStoredOddValueIsKept", "fr", true, false, "overseas", "fr", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalizationManager, AMissingResourceIsReportedOnceAndEveryTextIsEmpty) {
  Assets assets(nullptr);
  World w(assets.path());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(valueOf("start"), "<none>");
  // Comparing the whole list, not searching it, is what proves that three lookups give a single
  // report.
  EXPECT_EQ(w.linesWith("[error]"),
            std::vector<std::string>{
                "[error] LocalizationManager: no resource My/lang; every text is empty"});
}

TEST(LocalizationManager, AFaultyResourceLoadsItsSoundLinesAndNamesEachBadLineOnce) {
  Assets assets("start=开始=Start\nbroken\n\nstart=又=Again\ntitle=冰箱=Fridge\n");
  World w(assets.path());
  w.engine.prefs().setString("lang", "en");
  // Repeated requests and frames would repeat the reports if the table were parsed again.
  for (int i = 0; i < 3; ++i) LocalizationManager::GetInstance();
  w.frames(3);
  EXPECT_EQ(w.linesWith("[error]"),
            (std::vector<std::string>{
                "[error] My/lang line 2: 1 field where key=Chinese=English needs 3 (left out)",
                "[error] My/lang line 3: empty line (left out)",
                "[error] My/lang line 4: key 'start' already on line 1 (left out)",
                "[error] My/lang line 6: empty line (left out)"}));
  EXPECT_EQ(valueOf("start"), "Start");
  EXPECT_EQ(valueOf("title"), "Fridge");
}

/// Localized texts and images added to the running scene.
class LocalizedObjects : public ::testing::Test {
 protected:
  LocalizedObjects() : assets(kTable), w(assets.path()) {
    // Stored before any localized object exists, so the first request finds "zh" and does not turn
    // to the channel.
    w.engine.prefs().setString("lang", "zh");
  }
  // The key is set before a frame runs, so the component's first update already has it. The
  // placeholder text shows whether anything was written.
  engine::Text& text(const std::string& name, const std::string& key) {
    engine::GameObject& o = w.engine.activeScene()->create(name);
    auto& t = o.AddComponent<engine::Text>();
    t.text = "as the scene stored it";
    o.AddComponent<game::LocalizationText>().key = key;
    return t;
  }
  // The name makes the sprite paths distinct: "I" gives My/zh_I and My/en_I. Assets creates no
  // such pictures; the tests compare paths only. My/scene remains for as long as neither language
  // has been applied.
  engine::Image& image(const std::string& name) {
    engine::GameObject& o = w.engine.activeScene()->create(name);
    auto& img = o.AddComponent<engine::Image>();
    img.sprite = engine::Sprite{"My/scene", 1, 1};
    auto& li = o.AddComponent<game::LocalizationImage>();
    li.zh = engine::Sprite{"My/zh_" + name, 1, 1};
    li.en = engine::Sprite{"My/en_" + name, 1, 1};
    return img;
  }
  // Declared before the World so that the folder is made first and removed last.
  Assets assets;
  World w;
};

TEST_F(LocalizedObjects, SwitchingFromZhToEnChangesEveryTextAndImageAtTheNextFrame) {
  engine::Text& a = text("A", "start");
  engine::Text& b = text("B", "title");
  engine::Image& i = image("I");
  engine::Image& j = image("J");
  w.frames(1);
  EXPECT_EQ(a.text, "开始");
  EXPECT_EQ(b.text, "冰箱");
  EXPECT_EQ(i.sprite.path, "My/zh_I");
  EXPECT_EQ(j.sprite.path, "My/zh_J");
  LocalizationManager::GetInstance().setLang("en");
  EXPECT_EQ(a.text, "开始");  // nothing changes before the frame
  w.frames(1);
  EXPECT_EQ(a.text, "Start");
  EXPECT_EQ(b.text, "Fridge");
  EXPECT_EQ(i.sprite.path, "My/en_I");
  EXPECT_EQ(j.sprite.path, "My/en_J");
  // The image's key holds the language whose picture it last took.
  EXPECT_EQ(i.gameObject().GetComponent<game::LocalizationImage>()->key, "en");
}

// The empty text is written anew each frame, so other code cannot fill it, and a switch of
// language does not bring the old text back.
TEST_F(LocalizedObjects, AMissingKeyShowsAnEmptyTextAndKeepsItEmpty) {
  engine::Text& t = text("Lost", "no such key");
  w.frames(1);
  EXPECT_EQ(t.text, "");
  t.text = "written by other code";
  w.frames(1);
  EXPECT_EQ(t.text, "");
  LocalizationManager::GetInstance().setLang("en");
  w.frames(1);
  EXPECT_EQ(t.text, "");
}

TEST_F(LocalizedObjects, TextWrittenByOtherCodeIsReplacedAtTheNextFrame) {
  engine::Text& t = text("Title", "title");
  w.frames(1);
  t.text = "changed";
  w.frames(1);
  EXPECT_EQ(t.text, "冰箱");
}

// Texts treat any language but "zh" as English, whereas images change for "zh" and "en" alone and
// otherwise keep the last picture, here My/zh_I. The closing switch to "en" shows that the image
// still follows after being passed over.
TEST_F(LocalizedObjects, ALanguageOtherThanZhOrEnGivesEnglishTextsAndKeepsThePictures) {
  engine::Text& t = text("Title", "title");
  engine::Image& i = image("I");
  w.frames(1);
  for (const char* other : {"fr", ""}) {
    LocalizationManager::GetInstance().setLang(other);
    w.frames(1);
    EXPECT_EQ(t.text, "Fridge") << other;
    EXPECT_EQ(i.sprite.path, "My/zh_I") << other;
  }
  LocalizationManager::GetInstance().setLang("en");
  w.frames(1);
  EXPECT_EQ(i.sprite.path, "My/en_I");
}

TEST_F(LocalizedObjects, AnImageFirstShownInAnotherLanguageKeepsTheScenesPicture) {
  LocalizationManager::GetInstance().setLang("fr");
  engine::Image& i = image("I");
  w.frames(2);
  EXPECT_EQ(i.sprite.path, "My/scene");
}

/// Captions of the interface added to a run that has no language manager yet.
class Captions : public ::testing::Test {
 protected:
  Captions() : assets(kTable), w(assets.path(), 7, false) {
    w.frames(1);
    // Makes a first request settle on "en", which tells a language taken from the channel apart
    // from the "zh" given otherwise.
    game::Constant::instance->sChannel = "overseas";
    w.lines.clear();
  }
  engine::Text& caption(const std::string& name, const std::string& key) {
    engine::GameObject& o = w.engine.activeScene()->create(name);
    auto& t = o.AddComponent<engine::Text>();
    t.text = "as the scene stored it";
    o.AddComponent<game::CaptionText>().key = key;
    return t;
  }
  Assets assets;
  World w;
};

TEST_F(Captions, WaitForTheLanguageManagerWithoutMakingItOrAskingTheChannel) {
  engine::Text& t = caption("Heading", "start");
  w.frames(3);
  EXPECT_EQ(t.text, "as the scene stored it");
  // Looks at the instance without creating it; GetInstance here would make the very manager whose
  // absence is being checked.
  EXPECT_FALSE(LocalizationManager::_instance());
  EXPECT_FALSE(w.engine.prefs().hasKey("lang"));
  EXPECT_TRUE(w.linesWith("[info] getChannel").empty()) << w.joined();
  // Other code's first request settles the language; the caption follows at the next frame.
  EXPECT_EQ(LocalizationManager::GetInstance().language, "en");
  w.frames(1);
  EXPECT_EQ(t.text, "Start");
  EXPECT_EQ(w.linesWith("[info] getChannel").size(), 1u) << w.joined();
}

// A caption writes when the language or its key changes, not each frame as LocalizationText does,
// so text from other code lasts until the next switch.
TEST_F(Captions, FollowEverySwitchAndLeaveTheTextAloneBetweenSwitches) {
  // The first request settles on "en" from the channel, then setLang moves to "zh" before any
  // caption exists.
  LocalizationManager::GetInstance().setLang("zh");
  engine::Text& t = caption("Heading", "title");
  engine::Text& lost = caption("Lost", "no such key");
  w.frames(1);
  EXPECT_EQ(t.text, "冰箱");
  EXPECT_EQ(lost.text, "");
  t.text = "written by other code";
  w.frames(1);
  EXPECT_EQ(t.text, "written by other code");
  for (const auto& [lang, title] :
       {std::pair{"en", "Fridge"}, std::pair{"fr", "Fridge"}, std::pair{"zh", "冰箱"}}) {
    LocalizationManager::GetInstance().setLang(lang);
    w.frames(1);
    EXPECT_EQ(t.text, title) << lang;
  }
  // A new key is shown at the next frame too.
  t.gameObject().GetComponent<game::CaptionText>()->key = "start";
  w.frames(1);
  EXPECT_EQ(t.text, "开始");
}

TEST_F(Captions, AreWrittenTheMomentTheyShow) {
  LocalizationManager::GetInstance().setLang("en");
  engine::Text& t = caption("Heading", "start");
  // An inactive caption gets no update, so "hidden" survives the frame. Activating it writes the
  // text within the call, before another frame runs.
  t.gameObject().SetActive(false);
  t.text = "hidden";
  w.frames(1);
  EXPECT_EQ(t.text, "hidden");
  t.gameObject().SetActive(true);  // as a panel opens in the middle of a frame
  EXPECT_EQ(t.text, "Start");
}

}  // namespace
