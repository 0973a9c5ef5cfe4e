// Screenshots that cannot be written: an error on the command line and in a script, with the
// window running in-process on SDL's offscreen driver; headless, where there is nothing to take,
// a screenshot is still only set aside; a run without a display that asks for none runs. And in
// that window, the stand-in ad taking a script's taps and keys as it takes the player's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tests/support/run_script.h"
#include "tests/window/offscreen_env.h"

namespace {
using testing_support::RunResult;
using testing_support::TempDir;

/// The window in-process on SDL's offscreen driver (no GL driver loaded, no sound device).
class OffscreenWindow : public testing_support::OffscreenEnv {
 protected:
  /// The program in the window with `args`, its script on standard input.
  RunResult run(std::vector<std::string> args, const std::string& script) {
    std::vector<std::string> all = {"--prefs", dir.file("prefs.db"), "--script", "-"};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::runArgs(all, script);
  }
};

TEST_F(OffscreenWindow, AScreenshotThatCannotBeWrittenIsAnError) {
  std::ofstream(dir.file("plain")) << "a file, not a folder";
  const std::string bad = dir.file("plain/shot.png");
  const std::string why = "screenshot: cannot write " + bad + ": Not a directory";

  RunResult shot = run({"--screenshot", bad}, "frames 2\n");
  EXPECT_EQ(shot.status, 2);
  ASSERT_FALSE(shot.lines.empty());
  EXPECT_EQ(shot.lines.back(), "[error] " + why) << shot.joined();

  RunResult scripted = run({}, "frames 1\nscreenshot " + bad + "\necho after\n");
  EXPECT_EQ(scripted.status, 2);
  ASSERT_FALSE(scripted.lines.empty());
  EXPECT_EQ(scripted.lines.back(), "[script] line 2: " + why) << scripted.joined();
  EXPECT_FALSE(scripted.has("after"));

  // One that can be written is taken, quietly.
  RunResult good = run({"--screenshot", dir.file("last.png")},
                       "frames 1\nscreenshot " + dir.file("first.png") + "\n");
  EXPECT_EQ(good.status, 0) << good.joined();
  EXPECT_TRUE(good.linesWith("[script]").empty()) << good.joined();
  EXPECT_TRUE(std::filesystem::exists(dir.file("first.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("last.png")));
}

// The replay button asks for an interstitial: the window's card covers the game until its close
// mark is tapped or the back key pressed, and what it takes never reaches the game. The back key
// pauses the level once the card has gone.
TEST_F(OffscreenWindow, WhileTheStandInAdShowsItTakesTheScriptsTapsAndKeys) {
  const std::string back = "key escape down\nframes 2\nkey escape up\nframes 2\n";
  struct Case {
    const char* name;
    std::string input;  // given while the card shows
    bool closes;
  };
  for (const Case& c :
       {Case{"back key", back, true}, Case{"tap on the close mark", "tap 569 338\n", true},
        Case{"tap beside it", "tap 360 900\n", false}}) {
    RunResult r =
        run({}, "load GamePlay\nframes 30\ncall UIManager OnReplayBtnClick\nframes 30\n" + c.input +
                    "frames 2\nactive pausePanel\n" + back + "active pausePanel\n");
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.linesWith("active pausePanel"),
              (std::vector<std::string>{
                  "active pausePanel = False",
                  c.closes ? "active pausePanel = True" : "active pausePanel = False"}))
        << c.name;
  }
}

// Without a display the program picks the offscreen driver itself and a folder of its own for
// screenshots; a run that asks for none is not refused over that folder.
TEST_F(OffscreenWindow, WithoutADisplayARunWithoutAScreenshotRuns) {
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) {
    const char* old = std::getenv(name);
    saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    unsetenv(name);
  }
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  // As any run after the first finds it.
  std::filesystem::create_directories(dir.file("fridgefill-screens"));
  RunResult r = run({}, "frames 1\necho ran\n");
  for (const auto& [name, value] : saved)
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  EXPECT_EQ(r.status, 0) << r.err << r.joined();
  EXPECT_TRUE(r.has("ran")) << r.joined();
}

TEST(HeadlessScreenshot, IsSetAsideNotAnError) {
  TempDir dir;
  const std::string file = dir.file("shot.png");
  RunResult r = testing_support::runScript("screenshot " + file + "\n", {"--screenshot", file});
  EXPECT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[script] line 1: screenshot ignored: screenshots need the window backend"))
      << r.joined();
  EXPECT_TRUE(r.has("[warning] screenshot: screenshots need the window backend")) << r.joined();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
