// The tables of the command line and the script language: each command runs the frames its row
// says, and every option a replay needs comes back from a recording's replay line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "tests/game/play_world.h"

namespace {

TEST(CommandTable, RowsFollowTheirIdsAndNameEachCommandOnce) {
  std::set<std::string_view> names;
  for (size_t i = 0; i < app::commandTable().size(); ++i) {
    const app::CommandRow& row = app::commandTable()[i];
    EXPECT_EQ(static_cast<size_t>(row.id), i) << row.name;
    EXPECT_EQ(&app::command(row.id), &row);
    EXPECT_EQ(app::findCommand(row.name), &row);
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
  }
  EXPECT_EQ(app::findCommand("fly"), nullptr);
}

// A line of each command that is neither refused nor ignored in the play scene.
const std::map<std::string_view, std::string> kSampleLines = {
    {"press", "press ItemBoxes/basketCoke"},
    {"down", "down ItemBoxes/basketCoke"},
    {"up", "up ItemBoxes/basketCoke"},
    {"click", "click Canvas/PauseBtn"},
    {"tap", "tap 5 5"},
    {"key", "key left down"},
    {"touch", "touch 1 2"},
    {"frames", "frames 3"},
    {"wait", "wait 0.05"},
    {"call", "call UIManager OnPauseBtnClick"},
    {"host", "host RewardSuccess"},
    {"get", "get FridgeBack tag"},
    {"set", "set FridgeBack tag Untagged"},
    {"pref", "pref some key"},
    {"setpref", "setpref some int 1"},
    {"echo", "echo hello"},
    {"active", "active FridgeBack"},
    {"text", "text @Text"},
    {"scene", "scene"},
    {"timescale", "timescale"},
    {"load", "load GamePlay"},
    {"ls", "ls FridgeBack"},
    {"screenshot", "screenshot shot.png"},
    {"quit", "quit"},
};

TEST(CommandTable, EachCommandRunsTheFramesItsRowSays) {
  play_test::World w;
  for (const app::CommandRow& row : app::commandTable()) {
    ASSERT_TRUE(kSampleLines.contains(row.name)) << "no sample line for " << row.name;
    const std::string& line = kSampleLines.at(row.name);
    const long before = w.engine.frameCount();
    const size_t logged = w.lines.size();
    std::istringstream in(line + "\n");
    EXPECT_EQ(w.runner.run(in), 0) << line << "\n" << w.joined();
    const std::vector<std::string> said(w.lines.begin() + static_cast<long>(logged), w.lines.end());
    // Headless there is no picture to take: that one note is all `screenshot` says.
    const bool ignored = std::any_of(said.begin(), said.end(), [](const std::string& l) {
      return l.starts_with("[script]") && l.find("screenshot ignored") == std::string::npos;
    });
    EXPECT_FALSE(ignored) << line << "\n" << w.joined();
    // `frames 3` and `wait 0.05` (three frames of 1/60 s) take what their argument says.
    const long expected = row.frames == app::kFramesFromArgument ? 3 : row.frames;
    EXPECT_EQ(w.engine.frameCount() - before, expected) << line;
  }
}

TEST(OptionTable, EveryOptionAReplayNeedsComesBackFromTheReplayLine) {
  // A value other than the default for each of them.
  const std::map<std::string_view, std::string> changed = {{"--assets", "/srv/game/assets"},
                                                           {"--test-mode", "on"},
                                                           {"--host", "sim"},
                                                           {"--channel", "vivo"},
                                                           {"--age", "12"},
                                                           {"--reward", "off"},
                                                           {"--order", "on"},
                                                           {"--sim-video", "manual"},
                                                           {"--ads", "none"},
                                                           {"--first-scene", "GamePlay"}};
  app::Options options;
  options.frames = 5;  // neither of these changes what a replay does
  options.screenshot = "last.png";
  for (const app::OptionRow& o : app::optionTable()) {
    if (!o.replayed) continue;
    ASSERT_NE(o.written, nullptr) << o.name << " is replayed but cannot be written back";
    ASSERT_TRUE(changed.contains(o.name)) << "no changed value for " << o.name;
    ASSERT_TRUE(o.read(options, changed.at(o.name))) << o.name;
    ASSERT_NE(o.written(options), o.written(app::Options{})) << o.name;
  }
  // The replay line, as words (these values need no quotes).
  for (const app::Options& made : {options, app::Options{}}) {
    std::vector<std::string> words;
    for (const std::string& line : app::recordingHeader(made, 77, "rec.txt"))
      if (line.starts_with("# Replay: fridgefill ")) {
        std::istringstream in(line.substr(21));
        for (std::string w; in >> w;) words.push_back(w);
      }
    std::string error;
    std::optional<app::Options> replay = app::parseOptions(words, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->headless);
    EXPECT_EQ(replay->seed, 77u);
    EXPECT_EQ(replay->script, "rec.txt");
    EXPECT_FALSE(replay->frames || !replay->screenshot.empty());
    for (const app::OptionRow& o : app::optionTable())
      if (o.replayed) {
        EXPECT_EQ(o.written(*replay), o.written(made)) << o.name;
      }
  }
}

}  // namespace
