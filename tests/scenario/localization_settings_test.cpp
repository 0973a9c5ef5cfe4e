// Scripts against the program: the settings panel speaks the stored language, a first launch
// stores one, and a broken language resource is reported while the program runs on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/services/localization.h"
#include "tests/support/asset_copy.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

testing_support::RunResult launch(const std::string& script, std::vector<std::string> args = {}) {
  return runScript(script, std::move(args));
}

// The menu hides its panels on its first frame; the settings button opens this one.
const char* kOpenSettings =
    "load MainMenu\n"
    "frames 1\n"
    "click SettingBtn\n"
    "frames 1\n"
    "text SettingsTitle\n"
    "text MusicLabel\n"
    "pref lang\n";

// How many times the bridge was asked for the channel.
int channelRequests(const testing_support::RunResult& r) {
  int n = 0;
  for (const std::string& l : r.lines)
    if (l.starts_with("[info] getChannel：")) ++n;
  return n;
}

TEST(LocalizedSettings, ShowTheStoredLanguageOrTheOneAFirstLaunchStores) {
  struct Case {
    std::string setup, title, music, lang;
  };
  // The menu's service buttons ask for the channel on their first frame whatever the language;
  // the language manager asks once more, and only when no language is stored.
  int storedRequests = -1;
  for (const Case& c : {Case{"setpref lang string en\n", "Settings", "Music", "en"},
                        Case{"setpref lang string zh\n", "设置", "音乐", "zh"},
                        Case{"setpref lang string fr\n", "Settings", "Music", "fr"},
                        // Nothing stored, a desktop channel: Chinese, and it is stored.
                        Case{"", "设置", "音乐", "zh"}}) {
    auto r = launch(c.setup + kOpenSettings);
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.value("text SettingsTitle"), c.title) << c.setup;
    EXPECT_EQ(r.value("text MusicLabel"), c.music) << c.setup;
    EXPECT_EQ(r.value("pref lang"), c.lang) << c.setup;
    if (c.setup.empty()) {
      EXPECT_TRUE(r.has("[info] getChannel：xiaomi")) << r.joined();
      EXPECT_EQ(channelRequests(r), storedRequests + 1) << r.joined();
    } else if (storedRequests < 0) {
      storedRequests = channelRequests(r);
    } else {
      EXPECT_EQ(channelRequests(r), storedRequests) << c.setup << r.joined();
    }
  }
}

TEST(LocalizedSettings, TheOverseasChannelStartsInEnglish) {
  auto r = launch(kOpenSettings, {"--host", "sim", "--channel", "overseas"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("text SettingsTitle"), "Settings");
  EXPECT_EQ(r.value("pref lang"), "en");
}

TEST(LocalizedSettings, ABrokenLanguageResourceIsReportedAndTheGameRunsOn) {
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.file("My"));
  std::ofstream(assets.file("My/lang"), std::ios::binary)
      << "settings=设置=Settings\nmusic\nsettings=again=Again\n";
  auto r =
      launch(std::string("setpref lang string en\n") + kOpenSettings + "frames 10\necho alive\n",
             {"--assets", assets.path()});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.count("[error] My/lang line 2: 1 field where key=Chinese=English needs 3 (left out)"),
            1);
  EXPECT_EQ(r.count("[error] My/lang line 3: key 'settings' already on line 1 (left out)"), 1);
  EXPECT_EQ(r.count("[error] My/lang line 4: empty line (left out)"), 1);
  EXPECT_EQ(r.value("text SettingsTitle"), "Settings");
  EXPECT_EQ(r.value("text MusicLabel"), "");
  EXPECT_TRUE(r.has("alive"));
}

TEST(LocalizedSettings, ALanguageTableSavedWithAByteOrderMarkAndCrLfReadsAsWritten) {
  // The packaged table as an editor on Windows saves it, in an --assets copy.
  testing_support::TempDir dir;
  const std::string packaged = testing_support::packagedAsset("My/lang");
  ASSERT_TRUE(packaged.starts_with("title="));
  std::string text = "\xEF\xBB\xBF";
  for (char c : packaged) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string root = testing_support::assetsWith(dir, "My/lang", text);

  auto r = launch(std::string("setpref lang string en\n") + kOpenSettings + "text Title\n",
                  {"--assets", root});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("text Title"), "Fridge Fill");  // the first key
  EXPECT_EQ(r.value("text SettingsTitle"), "Settings");
  EXPECT_EQ(r.value("text MusicLabel"), "Music");
  EXPECT_EQ(r.linesWith("[error]"), std::vector<std::string>{}) << r.joined();
}

}  // namespace
