// A recorded session replays to the same saved state and the same log: a run driven by raw
// pointer events at the points the scene shows (the notice, the menu, level 1 won, the next
// level), with held presses, a drag, keys and a lost focus over varied frame gaps; a run
// recorded through the command line from a script; and one whose option values hold any bytes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/options.h"
#include "app/run_loop.h"
#include "app/session_recorder.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/resources.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/common/item_kind.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "game/services/saved_state.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"
#include "tests/support/run_script.h"
#include "tests/support/saved_entries.h"

namespace {
using engine::GameObject;
using engine::Vector3;
using testing_support::RunResult;
using testing_support::TempDir;

constexpr uint64_t kSeed = 20240611;

using testing_support::savedState;

std::vector<std::string> withoutScriptLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (!l.starts_with("[script]")) out.push_back(l);
  return out;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A live run set up as `fridgefill --headless --seed kSeed --prefs FILE` sets it up, with the
/// recorder attached; a finger (pointer 0) drives it through the engine's queue.
class LiveSession : public testing_support::CapturedLog {
 public:
  LiveSession(const std::string& prefs, const std::string& recording) : file_(recording) {
    app::BootConfig config;
    config.assets = FF_DEFAULT_ASSETS;
    config.seed = kSeed;
    config.prefs = std::make_unique<engine::SqlitePrefStore>(prefs);
    config.audio = backend_.openAudio();
    app::boot(engine, std::move(config));
    app::Options options;
    options.headless = true;
    options.seed = kSeed;
    options.prefs = prefs;
    recorder_ = std::make_unique<app::SessionRecorder>(
        engine, file_, app::recordingHeader(options, kSeed, recording));
    engine.start("health");
  }
  ~LiveSession() { recorder_.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) loop_.frame();
  }
  GameObject& at(std::string_view path) {
    for (engine::Scene* s : engine.scenes())
      if (GameObject* o = s->findPath(path)) return *o;
    ADD_FAILURE() << "no object " << path;
    std::abort();
  }
  /// The centre of a UI element, or of an object as the main camera shows it.
  Vector3 point(std::string_view path) {
    GameObject& o = at(path);
    if (auto* rect = o.GetComponent<engine::RectTransform>()) {
      const engine::Rect r = rect->screenRect();
      return {r.x + r.w / 2, r.y + r.h / 2, 0};
    }
    return engine.renderer().mainCamera()->worldToScreen(o.transform().position());
  }
  /// Presses at `p`, holds it for `hold` frames, releases there and waits `gap` frames.
  void tap(Vector3 p, int hold, int gap) {
    engine.pointerDown(p.x, p.y);
    frames(hold);
    engine.pointerUp(p.x, p.y);
    frames(gap);
  }
  void tap(std::string_view path, int hold, int gap) { tap(point(path), hold, gap); }
  void finish() { recorder_->finish(); }

  engine::Engine engine;

 private:
  std::ofstream file_;
  engine::HeadlessBackend backend_;
  app::RunLoop loop_{engine, backend_};
  std::unique_ptr<app::SessionRecorder> recorder_;
};

// Holds and gaps that change from one press to the next: a tap (held one frame) now and then,
// longer presses between.
struct Rhythm {
  static constexpr int kHolds[] = {1, 3, 1, 2, 5};
  static constexpr int kGaps[] = {2, 1, 4, 7, 3, 1};
  int i = 0;
  int hold() { return kHolds[i % 5]; }
  int gap() { return kGaps[i++ % 6]; }
};

TEST(RecordReplay, ARawPointerSessionReplaysToTheSameSaveAndLog) {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  const game::LevelData layout = game::loadLevel(0);
  ASSERT_TRUE(layout.faults.empty());
  TempDir dir;
  const std::string recording = dir.file("session.txt");
  std::vector<std::string> liveLines, liveSave;
  {
    LiveSession s(dir.file("live.db"), recording);
    Rhythm r;
    // The notice, then the menu under its free-coins panel, whose close button shows 3 s
    // later; the level grid comes with the unlock offer, closed the same way.
    const std::string panels = "RewardController/RewardCanvas_Portrait/";
    s.frames(190 + 185);
    s.tap(panels + "FreeCoinsReward/CloseBtn", r.hold(), r.gap());
    s.tap("Canvas/StartBtn", r.hold(), r.gap() + 185);
    s.tap(panels + "UnlockLevelReward/CloseBtn", r.hold(), r.gap());
    s.tap("Canvas/LevelMenu/Levels/Level1", r.hold(), r.gap());
    s.frames(2);
    ASSERT_EQ(s.engine.activeScene()->name(), "GamePlay") << s.joined();
    // The door opens on its press; a press on nothing (the sky above the rail) changes nothing.
    s.tap("Fridge/door1", 4, 25);
    s.tap({20, 20, 0}, 2, 1);
    // The pan object dragged by touch, then the arrow keys.
    const Vector3 magnet = s.point("Rail/Magnet");
    s.engine.pointerDown(magnet.x, magnet.y);
    s.frames(1);
    for (float dx : {14.0f, -3.5f, 0.25f}) {
      s.engine.queueTouchMove(dx, 0);
      s.frames(2);
    }
    s.engine.pointerUp(magnet.x + 17, magnet.y);
    s.frames(3);
    s.engine.queueKey(engine::Key::Right, true);
    s.frames(6);
    s.engine.queueKey(engine::Key::Right, false);
    s.frames(1);

    // The best placement, slot by slot: compartment, basket, slot, each where it shows.
    const std::vector<std::string> names = game::slotNames(layout);
    int open = -1, kind = -1;
    for (int i : game::bestPlacement(layout)) {
      const game::SlotSpec& slot = layout.slots[static_cast<size_t>(i)];
      if (static_cast<int>(slot.compartment) != open) {
        if (open >= 0) s.tap("Canvas/BoxOffBtn", r.hold(), r.gap() + 20);
        s.tap("Fridge/" + std::string(game::traits(slot.compartment).className), r.hold(),
              r.gap() + 20);
        open = static_cast<int>(slot.compartment);
      }
      if (static_cast<int>(slot.kind) != kind) {
        s.tap("ItemBoxes/" + std::string(game::traits(slot.kind).basketClass), r.hold(), r.gap());
        kind = static_cast<int>(slot.kind);
      }
      s.tap("Levels/Level1/" + names[static_cast<size_t>(i)], r.hold(), r.gap());
    }
    // Paused by the back key and by a lost focus, resumed by the back key and by a tap.
    s.engine.queueKey(engine::Key::Escape, true);
    s.frames(3);
    s.engine.queueKey(engine::Key::Escape, false);
    s.frames(2);
    s.engine.queueKey(engine::Key::Escape, true);
    s.frames(1);
    s.engine.queueKey(engine::Key::Escape, false);
    s.engine.queueFocus(false);
    s.frames(4);
    s.engine.queueFocus(true);
    s.tap("Canvas/pausePanel/ResumeBtn", 2, 3);

    s.tap("Canvas/NextLevelBtn", r.hold(), 11 * 60);  // the panel, then its buttons 3 s later
    ASSERT_TRUE(s.at("Canvas/LevelComp").activeSelf()) << s.joined();
    s.tap("Canvas/LevelComp/NextBtn", r.hold(), 5);
    s.finish();
    liveSave = savedState(s.engine.prefs());
    liveLines = s.lines;
  }
  // Level 1 won: its coins and the next level saved.
  EXPECT_EQ(liveSave[0], "Coins = 100");
  EXPECT_EQ(liveSave[1], "UnlockLevel = 2");
  EXPECT_EQ(liveSave[2], "Current_Level = 2");

  const std::string text = fileText(recording);
  for (const char* command : {"\ntap ", "\ndown ", "\nup ", "\nclick ", "\ntouch ", "\nkey "})
    EXPECT_NE(text.find(command), std::string::npos) << command << " in\n" << text;
  EXPECT_NE(text.find("# Replay: fridgefill --headless --seed 20240611 --script " + recording),
            std::string::npos)
      << text;

  const std::string replayPrefs = dir.file("replay.db");
  RunResult replay = testing_support::runArgs({"--headless", "--seed", std::to_string(kSeed),
                                               "--prefs", replayPrefs, "--script", recording});
  ASSERT_EQ(replay.status, 0) << replay.joined();
  EXPECT_TRUE(replay.linesWith("[script]").empty()) << replay.joined();
  EXPECT_EQ(withoutScriptLines(replay.lines), withoutScriptLines(liveLines)) << text;
  engine::SqlitePrefStore replaySave(replayPrefs);
  EXPECT_EQ(savedState(replaySave), liveSave);
}

TEST(RecordReplay, AScriptedRunRecordedFromTheCommandLineReplaysTheSame) {
  TempDir dir;
  const std::string recording = dir.file("session.txt");
  // Aimed presses, clicks, a call, keys, touches and a report from outside, on the simulated
  // host with the videos finishing only when told.
  const std::string script =
      "wait 3.1\nclick StartBtn\nclick !LoadSelectScene#0\nframes 2\npress door1\n"
      "press midbox1\npress basketCoke\ndown Magnet\ntouch 8 0\nframes 2\nup Magnet\n"
      "key left down\nframes 4\nkey left up\ncall UIManager OnPauseBtnClick\nframes 3\n"
      "key escape down\nframes 1\nkey escape up\nhost budan 7\nframes 2\nquit\n";
  const std::vector<std::string> options = {"--host", "sim",   "--sim-video",
                                            "manual", "--age", "12"};
  std::vector<std::string> args = {"--headless",        "--script", "-",      "--prefs",
                                   dir.file("live.db"), "--record", recording};
  args.insert(args.end(), options.begin(), options.end());
  RunResult live = testing_support::runArgs(args, script);
  ASSERT_EQ(live.status, 0) << live.joined() << live.err;

  // No --seed: the run picked one and the header names it, with the options that change it.
  const std::string text = fileText(recording);
  const std::string replayAt = "# Replay: fridgefill --headless --seed ";
  const size_t at = text.find(replayAt);
  ASSERT_NE(at, std::string::npos) << text;
  const std::string seed = text.substr(at + replayAt.size(),
                                       text.find(' ', at + replayAt.size()) - at - replayAt.size());
  EXPECT_NE(text.find("--seed " + seed + " --host sim --age 12 --sim-video manual --script " +
                      recording + "\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(--prefs " + dir.file("live.db") + " as it was before the session)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nhost budan 7\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("frames 2\nquit\n")) << text;

  std::vector<std::string> replayArgs = {"--headless",          "--seed",   seed,     "--prefs",
                                         dir.file("replay.db"), "--script", recording};
  replayArgs.insert(replayArgs.end(), options.begin(), options.end());
  RunResult replay = testing_support::runArgs(replayArgs);
  ASSERT_EQ(replay.status, 0) << replay.joined();
  EXPECT_EQ(withoutScriptLines(replay.lines), withoutScriptLines(live.lines)) << text;
  engine::SqlitePrefStore liveSave(dir.file("live.db")), replaySave(dir.file("replay.db"));
  EXPECT_EQ(savedState(replaySave), savedState(liveSave));
}

// The words a POSIX shell (bash) makes of `command`, with `fridgefill` standing for a command
// that prints its arguments.
std::vector<std::string> shellWords(const std::string& command, const std::string& folder) {
  const std::string file = folder + "/words.sh";
  std::ofstream(file, std::ios::binary) << "fridgefill() { printf '%s\\0' \"$@\"; }\n"
                                        << command << "\n";
  FILE* p = popen(("bash " + file).c_str(), "r");
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  std::vector<std::string> words;
  for (size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
    words.push_back(out.substr(at, end - at));
  return words;
}

TEST(RecordReplay, OptionValuesWithAnyBytesKeepTheHeaderToCommentsAndReplayAsThemselves) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash to read the replay line back";
  TempDir dir;
  // A line feed, a carriage return, quotes, blanks, a byte outside UTF-8 and a script command
  // after a line feed, in every value the header names.
  const std::string channel = "vivo\nquit\necho injected 'x' \\ $HOME !";
  const std::string prefs = dir.file("my save\r\nframes 9.db");
  const std::string assets = dir.file("as'sets\xff\x01");
  const std::string recording = dir.file("rec\necho recorded.txt");
  std::filesystem::create_directory_symlink(FF_DEFAULT_ASSETS, assets);
  const std::vector<std::string> options = {"--assets", assets, "--channel", channel};
  std::vector<std::string> args = {"--headless", "--seed", "5",        "--prefs", prefs,
                                   "--script",   "-",      "--record", recording};
  args.insert(args.end(), options.begin(), options.end());
  RunResult live = testing_support::runArgs(
      args, "frames 3\nkey left down\nframes 2\nkey left up\nframes 1\nquit\n");
  ASSERT_EQ(live.status, 0) << live.joined() << live.err;

  const std::string text = fileText(recording);
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
  std::vector<std::string> commands;
  std::string replayLine, saveLine;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.starts_with("# Replay: ")) replayLine = l.substr(10);
    if (l.starts_with("# It starts from")) saveLine = l;
    if (!l.starts_with("#")) commands.push_back(l);
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"frames 3", "key left down", "frames 2",
                                                "key left up", "frames 1", "quit"}))
      << text;

  // The replay line is a shell command giving back every value as it was.
  std::vector<std::string> expected = {"--headless", "--seed", "5"};
  expected.insert(expected.end(), options.begin(), options.end());
  expected.insert(expected.end(), {"--script", recording});
  EXPECT_EQ(shellWords(replayLine, dir.path()), expected) << replayLine;
  const std::string prefsAt = "(--prefs ", prefsEnd = " as it was before the session):";
  ASSERT_TRUE(saveLine.find(prefsAt) != std::string::npos && saveLine.ends_with(prefsEnd))
      << saveLine;
  const size_t from = saveLine.find(prefsAt) + prefsAt.size();
  EXPECT_EQ(
      shellWords("fridgefill " + saveLine.substr(from, saveLine.size() - prefsEnd.size() - from),
                 dir.path()),
      std::vector<std::string>{prefs})
      << saveLine;

  // Replayed through the script runner: the recorded commands and nothing else.
  std::vector<std::string> replayArgs = {"--headless",          "--seed",   "5",      "--prefs",
                                         dir.file("replay.db"), "--script", recording};
  replayArgs.insert(replayArgs.end(), options.begin(), options.end());
  RunResult replay = testing_support::runArgs(replayArgs);
  ASSERT_EQ(replay.status, 0) << replay.joined();
  EXPECT_TRUE(replay.linesWith("[script]").empty()) << replay.joined();
  EXPECT_EQ(withoutScriptLines(replay.lines), withoutScriptLines(live.lines)) << text;
}

// While the run lasts, the recording is a temporary file beside its name, flushed line by line:
// a crash leaves it there with the lines before it and the file of that name as it was; a run
// that ends renames it into place.
TEST(RecordReplay, UntilTheRunEndsTheRecordingIsATemporaryFileThatACrashLeavesBehind) {
  TempDir dir;
  const std::string recording = dir.file("session.txt");
  std::ofstream(recording) << "an older recording\n";
  int toGame[2], fromGame[2];
  ASSERT_EQ(pipe(toGame), 0);
  ASSERT_EQ(pipe(fromGame), 0);
  const std::string prefs = dir.file("prefs.db");
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    dup2(toGame[0], 0);
    dup2(fromGame[1], 1);
    for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) close(fd);
    execl(FF_FRIDGEFILL_BIN, "fridgefill", "--headless", "--seed", "3", "--prefs", prefs.c_str(),
          "--script", "-", "--record", recording.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toGame[0]);
  close(fromGame[1]);
  const std::string script = "frames 2\nkey left down\nframes 2\necho marker\n";
  ASSERT_EQ(write(toGame[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  // The program answers the echo, then waits for the next line: it is killed there.
  std::string out;
  char buf[256];
  for (ssize_t n;
       out.find("\nmarker\n") == std::string::npos && (n = read(fromGame[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<size_t>(n));
  kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
  close(toGame[1]);
  close(fromGame[0]);
  ASSERT_NE(out.find("\nmarker\n"), std::string::npos) << out;

  EXPECT_EQ(fileText(recording), "an older recording\n");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with(".session.txt.tmp-")) left.push_back(e.path());
  ASSERT_EQ(left.size(), 1u);
  const std::string partial = fileText(left[0]);
  EXPECT_TRUE(partial.starts_with("# Fridge Fill session recording")) << partial;
  EXPECT_TRUE(partial.ends_with("\nframes 2\nkey left down\n")) << partial;

  // A run that ends puts its recording in place (the crash's stays where it was).
  RunResult r = testing_support::runScript("frames 2\n", {"--record", recording});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(fileText(recording).ends_with("\nframes 2\nquit\n"));
  int temporary = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    temporary += e.path().filename().string().starts_with(".session.txt.tmp-");
  EXPECT_EQ(temporary, 1);
}

struct BadRecordCase {
  const char* name;
  std::string file;  ///< "DIR" stands for the temporary folder
  std::string error;
};

TEST(RecordReplay, ARecordingThatCannotBeWrittenStopsBeforeAnythingRuns) {
  TempDir dir;
  const std::string script = dir.file("s.txt");
  std::ofstream(script) << "echo ran\n";
  for (const BadRecordCase& c :
       {BadRecordCase{"Folder", dir.path(),
                      "cannot write recording " + dir.path() + ": it is a folder"},
        BadRecordCase{"NoSuchFolder", dir.file("missing/r.txt"),
                      "cannot write recording " + dir.file("missing/r.txt")},
        BadRecordCase{"TheScriptItself", script,
                      "cannot write recording " + script + ": it is the script"}}) {
    RunResult r = testing_support::runArgs(
        {"--headless", "--prefs", dir.file("p.db"), "--script", script, "--record", c.file});
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_TRUE(r.lines.empty()) << c.name << ": " << r.joined();
    EXPECT_TRUE(r.err.starts_with("fridgefill: " + c.error + "\n")) << c.name << ": " << r.err;
    EXPECT_EQ(fileText(script), "echo ran\n") << c.name;
  }
}

}  // namespace
