// The autoplay bot plays whole runs through the screen: the best player wins every level at full
// accuracy, the careless one loses some, and the save follows the game's rules either way.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/play/game_manger.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::runArgs;
using testing_support::runScript;
using testing_support::TempDir;

struct Played {
  int level, layout, accuracy;
  bool won;
  int coins;
  double seconds;
};

/// The bot's lines of a run, read back; a line of another shape fails the test.
std::vector<Played> playedLines(const std::vector<std::string>& lines) {
  static const std::regex shape(
      R"(level (\d+) layout (\d) accuracy (\d+) (won|lost) coins (\d+) time (\d+\.\d\d))");
  std::vector<Played> out;
  for (const std::string& line : lines) {
    if (!line.starts_with("level ")) continue;
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, shape)) << line;
    if (m.empty()) continue;
    out.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4] == "won",
                   std::stoi(m[5]), std::stod(m[6])});
  }
  return out;
}

/// The saved value of `key` after a run on `prefs`.
std::string saved(const std::string& prefs, const std::string& key) {
  return runScript("pref " + key + "\n", {}, prefs).value("pref " + key);
}

TEST(Autoplay, TheBestPlayerWinsAllTwentyLevelsAtFullAccuracyFromAnEmptySave) {
  TempDir dir;
  const std::string prefs = dir.file("prefs.db");
  const auto r = runArgs({"--headless", "--prefs", prefs, "--autoplay", "20"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.linesWith("[error]").empty()) << r.joined();
  const std::vector<Played> played = playedLines(r.lines);
  ASSERT_EQ(played.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    const Played& p = played[static_cast<size_t>(i)];
    EXPECT_EQ(p.level, i + 1);
    // The layout a level shows stays the game's rule.
    EXPECT_EQ(p.layout, game::layoutForLevel(i + 1, 0) + 1) << "level " << p.level;
    EXPECT_EQ(p.accuracy, 100) << "level " << p.level;
    EXPECT_TRUE(p.won) << "level " << p.level;
    EXPECT_EQ(p.coins, 100 * (i + 1));
    EXPECT_GT(p.seconds, 0);
  }
  EXPECT_EQ(saved(prefs, "Coins"), "2000");
  EXPECT_EQ(saved(prefs, "UnlockLevel"), "21");
}

TEST(Autoplay, TheCarelessPlayerLosesSomeLevelsAndTheSaveFollowsTheRules) {
  TempDir dir;
  const std::string prefs = dir.file("prefs.db");
  const auto r = runArgs({"--headless", "--prefs", prefs, "--seed", "1", "--autoplay", "20",
                          "--autoplay-skill", "careless"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.linesWith("[error]").empty()) << r.joined();
  const std::vector<Played> played = playedLines(r.lines);
  ASSERT_EQ(played.size(), 20u);
  int wins = 0, losses = 0, previousCoins = 0, next = 1;
  for (const Played& p : played) {
    // A win is 50 or more; the next level follows a win, the same one again a loss.
    EXPECT_EQ(p.level, next);
    EXPECT_EQ(p.won, p.accuracy >= 50) << "level " << p.level;
    EXPECT_LT(p.accuracy, 100) << "careless play leaves points behind";
    p.won ? ++wins : ++losses;
    // Coins come with wins only, and never go.
    EXPECT_EQ(p.coins, previousCoins + (p.won ? 100 : 0)) << "level " << p.level;
    previousCoins = p.coins;
    if (p.won) ++next;
  }
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
  EXPECT_EQ(saved(prefs, "Coins"), std::to_string(100 * wins));
  EXPECT_EQ(saved(prefs, "UnlockLevel"), std::to_string(next));
}

// From a save the bot goes on where the player is: the highest unlocked level.
TEST(Autoplay, PlaysOnFromTheHighestUnlockedLevel) {
  TempDir dir;
  const std::string prefs = dir.file("prefs.db");
  ASSERT_EQ(runScript("setpref UnlockLevel int 7\nsetpref Coins int 300\n", {}, prefs).status, 0);
  const auto r = runArgs({"--headless", "--prefs", prefs, "--autoplay", "2"});
  ASSERT_EQ(r.status, 0) << r.joined();
  const std::vector<Played> played = playedLines(r.lines);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].level, 7);
  EXPECT_EQ(played[0].coins, 400);
  EXPECT_EQ(played[1].level, 8);
  EXPECT_EQ(saved(prefs, "UnlockLevel"), "9");
}

}  // namespace
