// Scripts against the program: the music switch in the settings panel, its stored entry and
// its two icons.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

// Drives the switch through a scripted run and reads the replies back. The stored entry goes from
// absent to 1, a click on music_on makes it 0, a foreign 2 is written, and a click on music_off
// brings back 1.
TEST(MusicSwitchScript, TheIconsFollowTheStoredEntryAndOtherValuesChangeNothing) {
  auto r = runScript(
      "pref music\n"
      "load MainMenu\n"
      "frames 1\n"
      "pref music\n"
      "active music_on\nactive music_off\n"
      "set SettingsPanel activeSelf True\n"
      "click music_on\n"
      "echo off\n"
      "pref music\n"
      "active music_on\nactive music_off\n"
      "setpref music int 2\n"
      "frames 5\n"
      "echo two\n"
      "active music_on\nactive music_off\n"
      "click music_off\n"
      "echo on\n"
      "pref music\n"
      "active music_on\nactive music_off\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  // The echoed words mark sections of the output. The line must stand at the marker or within the
  // three lines after it, which is room for one pref and two active replies, so a match from a
  // later section does not count. A missing marker gives false.
  auto after = [&](const std::string& marker, const std::string& line) {
    int at = r.indexOf(marker);
    return at >= 0 && r.indexOf(line, at) >= 0 && r.indexOf(line, at) < at + 4;
  };
  // Nothing writes the entry before the main menu's switch wakes.
  EXPECT_EQ(r.lines[r.indexOf("[scene] health") + 1], "pref music absent") << r.joined();
  EXPECT_TRUE(r.has("pref music = 1"));
  EXPECT_TRUE(after("off", "pref music = 0")) << r.joined();
  EXPECT_TRUE(after("off", "active music_on = False")) << r.joined();
  EXPECT_TRUE(after("off", "active music_off = True")) << r.joined();
  // The entry holds 2 here and five frames have run, yet both icons stay as the click on music_on
  // left them.
  EXPECT_TRUE(after("two", "active music_on = False")) << r.joined();
  EXPECT_TRUE(after("two", "active music_off = True")) << r.joined();
  EXPECT_TRUE(after("on", "pref music = 1")) << r.joined();
  EXPECT_TRUE(after("on", "active music_on = True")) << r.joined();
  EXPECT_TRUE(after("on", "active music_off = False")) << r.joined();
}

}  // namespace
