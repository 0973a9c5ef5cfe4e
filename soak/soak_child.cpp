// One soak run: a random player made of script lines, fed to the script runner one line at a
// time, on the program's own boot, headless backend and SQLite save. Between lines it also does
// what no script command does (the window's focus, other fingers, reports the protocol table
// does not have, a scene the build lacks) through the engine calls the window and the host use.
// After every frame the rules below are checked.
#include "soak/soak_child.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <istream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot.h"
#include "app/platform_services.h"
#include "app/run_loop.h"
#include "app/script_runner.h"
#include "app/selectors.h"
#include "backends/headless/headless_backend.h"
#include "engine/audio/audio_output.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/play/game_manger.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "game/publisher/host_protocol.h"
#include "game/publisher/sim_host.h"
#include "game/services/saved_state.h"
#include "ports/prefs_sqlite/save_lock.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"
#include "tests/support/placement_script.h"

namespace soak {

namespace saved = game::saved;

// ---- the soak's own bad input, and the error lines it is expected to cause ----

constexpr std::string_view kUnknownReport = "NoSuchReport";  // not in kHostReports
constexpr std::string_view kUnknownReceiver = "NoSuchReceiver";
constexpr std::string_view kUnknownScene = "NoSuchScene";

namespace {

struct ExpectedError {
  std::string text;  ///< the whole `[error]` line's text
  std::string_view why;
};

// Every `[error]` line the soak may see. Any other one stops it.
std::vector<ExpectedError> expectedErrors() {
  const std::string receiver(game::kHostReportObject);
  return {
      {"host message " + std::string(kUnknownReport) + " has no receiver on " + receiver,
       "the soak sends the game's receiver a report the protocol table does not have (a host "
       "of another version); the frame drops it with this line"},
      {"host message RewardSuccess: no object named \"" + std::string(kUnknownReceiver) + "\"",
       "the soak addresses a report to an object the game does not have; dropped with this "
       "line"},
      {"Scene '" + std::string(kUnknownScene) + "' couldn't be loaded: it is not in the build",
       "the soak asks for a scene the build does not have; the load is refused with this line"},
  };
}

// ---- bounds: what the run may hold at once ----

// Above the peaks of long runs (the play scene holds about 1,250 objects and 2,250 components;
// an emptied basket that stays selected starts its 2 s shake once per frame of game time, so
// about 120 sequences live while it does). A leak of one per frame crosses them in seconds.
constexpr std::size_t kMaxObjects = 2000;
constexpr std::size_t kMaxComponents = 6000;
constexpr std::size_t kMaxRoutines = 200;
constexpr std::size_t kMaxInvokes = 200;
constexpr std::size_t kMaxPendingMessages = 64;

// ---- reports to the parent ----

class Reporter {
 public:
  explicit Reporter(int fd) : fd_(fd) {}
  void line(std::string text) {
    if (fd_ < 0) return;
    text += '\n';
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      const ssize_t put = ::write(fd_, p, left);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) _exit(kRunViolation);  // the parent is gone: nothing to soak for
      p += put;
      left -= static_cast<std::size_t>(put);
    }
  }

 private:
  int fd_;
};

// The SQLite save, with every write reported: `put` before the call, `ack` once it returned
// saved. A write the store could not save yet is acknowledged when a retry saves it.
class ReportingStore final : public engine::PrefStore {
 public:
  ReportingStore(std::unique_ptr<engine::PrefStore> inner, Reporter& reporter, bool loseSaves)
      : inner_(std::move(inner)), reporter_(reporter), loseSaves_(loseSaves) {}

  int getInt(std::string_view key, int fallback) const override {
    return inner_->getInt(key, fallback);
  }
  std::string getString(std::string_view key, std::string_view fallback) const override {
    return inner_->getString(key, fallback);
  }
  bool hasKey(std::string_view key) const override { return inner_->hasKey(key); }
  void setInt(std::string_view key, int value) override {
    write(key, "i " + std::to_string(value), [&] { inner_->setInt(key, value); });
  }
  void setString(std::string_view key, std::string_view value) override {
    write(key, "s " + hex(std::string(value)), [&] { inner_->setString(key, value); });
  }
  void retryPending(double now) override {
    inner_->retryPending(now);
    if (!waiting_.empty() && inner_->unsavedCount() == 0) {
      for (const auto& [key, value] : waiting_) reporter_.line("ack " + hex(key) + " " + value);
      waiting_.clear();
    }
  }
  std::size_t unsavedCount() const override { return inner_->unsavedCount(); }
  const std::string& path() const override { return inner_->path(); }
  bool writable() const override { return inner_->writable(); }
  long writes() const { return writes_; }

 private:
  template <class Write>
  void write(std::string_view key, const std::string& value, Write&& call) {
    const std::string k(key);
    reporter_.line("put " + hex(k) + " " + value);
    if (!loseSaves_ || writes_ % 5 != 4) call();
    ++writes_;
    if (inner_->unsavedCount() == 0) {
      reporter_.line("ack " + hex(k) + " " + value);
      waiting_.erase(k);
    } else {
      waiting_[k] = value;
    }
  }

  std::unique_ptr<engine::PrefStore> inner_;
  Reporter& reporter_;
  std::map<std::string, std::string> waiting_;
  long writes_ = 0;
  bool loseSaves_;
};

// ---- what was done lately, for the message of a broken rule ----

class History {
 public:
  void add(long frame, std::string what) {
    if (entries_.size() == kKept) entries_.pop_front();
    entries_.push_back("frame " + std::to_string(frame) + ": " + std::move(what));
  }
  std::string text() const {
    std::string out;
    for (const std::string& e : entries_) out += "  " + e + "\n";
    return out;
  }

 private:
  static constexpr std::size_t kKept = 24;
  std::deque<std::string> entries_;
};

// ---- the state of the whole run, across the game's own quits (relaunches) ----

struct RunState {
  const ChildConfig& config;
  std::mt19937_64 random;
  long frame = 0;  ///< frames played in this run
  int launches = 0;
  History history;
  std::deque<std::string> lastLog;  ///< the game's last lines
  std::vector<ExpectedError> expected = expectedErrors();
  std::map<std::string, long> expectedSeen;
  // What the saved numbers were last frame.
  int coins = 0, unlock = 1;
  // The most the run held at once.
  std::size_t peakObjects = 0, peakComponents = 0, peakRoutines = 0, peakInvokes = 0,
              peakMessages = 0;
  std::string violation;  ///< set when a rule broke

  explicit RunState(const ChildConfig& c) : config(c), random(c.seed) {}

  int below(int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
};

// ---- the player: script lines made one at a time, as the runner asks for them ----

class Player final : public std::streambuf {
 public:
  Player(RunState& run, engine::Engine& engine)
      : run_(run), engine_(engine), launchFrame_(run.frame) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (run_.frame >= run_.config.frames || engine_.quitRequested() || !run_.violation.empty())
      return traits_type::eof();
    line_ = nextLine();
    run_.history.add(run_.frame, engine::Log::escaped(line_));
    line_ += '\n';
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  struct Late {
    long due;
    std::string line;
  };

  std::string nextLine() {
    // A report held back for later goes out once its frame has come.
    for (auto it = late_.begin(); it != late_.end(); ++it) {
      if (it->due <= run_.frame) {
        std::string line = std::move(it->line);
        late_.erase(it);
        return line;
      }
    }
    if (repeat_ > 0) {
      --repeat_;
      return lastReport_;
    }
    // A level played well goes on line by line, now and then broken into by anything else.
    if (!plan_.empty() && run_.chance(90)) {
      std::string line = std::move(plan_.front());
      plan_.pop_front();
      // The scene may have changed under the plan: what it names is gone, and so is the plan.
      std::string error;
      const std::string sel = line.substr(line.find(' ') + 1);
      if (app::selectIn(engine_, sel, error).object) return line;
      plan_.clear();
    }
    if (run_.config.inject == "lower-coins" && run_.frame > 600 && !injected_) {
      injected_ = true;
      return "setpref Coins int -1";
    }
    // Now and then the player closes the game; it is launched again on the same save.
    // (not before its first second: a launch that plays no frame is a fault of the game's)
    if (run_.frame > launchFrame_ + 60 && run_.below(2000) == 0) return "quit";
    const int roll = run_.below(1000);
    if (roll < 40) return playWell();
    if (roll < 160) return tapAnywhere();
    if (roll < 360) return tapOnObject();
    if (roll < 450) return pressCollider();
    if (roll < 620) return clickButton();
    if (roll < 680) return backKey();
    if (roll < 710) return arrowKey();
    if (roll < 730)
      return "touch " + std::to_string(run_.below(200) - 100) + " " +
             std::to_string(run_.below(200) - 100);
    if (roll < 790) return pause();
    if (roll < 820) return otherFinger();
    if (roll < 850) return focus();
    if (roll < 880) return sceneChange();
    return hostReport();
  }

  static std::string point(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f %.1f", static_cast<double>(x), static_cast<double>(y));
    return buf;
  }

  // In the play scene: the door, then the layout's placements as a good player makes them
  // (all of the best, or a careless few), then the next-level button.
  std::string playWell() {
    engine::Scene* scene = engine_.activeScene();
    game::GameManger* manager = game::GameManger::_GameManger.get();
    if (!scene || scene->name() != "GamePlay" || !manager || manager->LevelNumber < 0 ||
        manager->LevelNumber >= game::kLayoutCount)
      return tapAnywhere();
    const auto layout = static_cast<std::size_t>(manager->LevelNumber);
    if (layouts_.empty())
      for (int i = 0; i < game::kLayoutCount; ++i) layouts_.push_back(game::loadLevel(i));
    const game::LevelData& data = layouts_[layout];
    std::vector<int> placement =
        run_.chance(70) ? game::bestPlacement(data) : game::greedyPlacement(data);
    if (run_.chance(30) && !placement.empty())
      placement.resize(static_cast<std::size_t>(run_.below(static_cast<int>(placement.size()))));
    std::istringstream lines(
        testing_support::placementScript(data, placement, manager->LevelNumber));
    for (std::string line; std::getline(lines, line);) plan_.push_back(line);
    plan_.push_back("click NextLevelBtn");
    return "press door1";
  }

  std::string tapAnywhere() {
    const engine::ScreenSize& s = engine_.screen();
    return "tap " +
           point(static_cast<float>(run_.below(s.width)), static_cast<float>(run_.below(s.height)));
  }

  // The showing objects a player could touch: colliders and buttons, active in the hierarchy.
  void gather() {
    colliders_.clear();
    buttons_.clear();
    engine_.forEachObject([&](engine::GameObject& o) {
      if (!o.activeInHierarchy()) return true;
      if (app::hasEnabledCollider(o)) colliders_.push_back(&o);
      if (auto* b = o.GetComponent<engine::Button>(); b && b->isActiveAndEnabled())
        buttons_.push_back(b);
      return true;
    });
  }

  std::string tapOnObject() {
    gather();
    const bool onButton = !buttons_.empty() && (colliders_.empty() || run_.chance(60));
    if (onButton) {
      const engine::Button& b = *buttons_[run_.below(static_cast<int>(buttons_.size()))];
      if (const auto* rect = b.gameObject().GetComponent<engine::RectTransform>()) {
        float x = 0, y = 0, w = 0, h = 0;
        rect->screenRect(x, y, w, h);
        return "tap " + point(x + w / 2, y + h / 2);
      }
    } else if (!colliders_.empty()) {
      engine::GameObject& o = *colliders_[run_.below(static_cast<int>(colliders_.size()))];
      if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector3 p = cam->worldToScreen(o.transform().position());
        return "tap " + point(p.x, p.y);
      }
    }
    return tapAnywhere();
  }

  std::string pressCollider() {
    gather();
    if (colliders_.empty()) return tapAnywhere();
    engine::GameObject& o = *colliders_[run_.below(static_cast<int>(colliders_.size()))];
    const std::string sel = app::objectSelector(engine_, o);
    if (sel.empty()) return tapAnywhere();
    // Mostly a whole press; sometimes a lone press or release, as a finger dragged off.
    const int how = run_.below(10);
    return std::string(how < 7 ? "press " : how < 9 ? "down " : "up ") + sel;
  }

  std::string clickButton() {
    gather();
    if (buttons_.empty()) return tapAnywhere();
    const engine::Button& b = *buttons_[run_.below(static_cast<int>(buttons_.size()))];
    const std::string sel = app::buttonSelector(engine_, b);
    if (sel.empty()) return tapAnywhere();
    return "click " + sel;
  }

  // A second finger (pointers 1..3, sometimes one past those the engine follows) pressing or
  // lifting at a random point or on a showing object while the first does its own: raw pointer
  // events on the engine's input queue, as the window queues a finger's.
  std::string otherFinger() {
    const int pointer = run_.chance(5) ? engine::kMaxPointers : 1 + run_.below(3);
    const bool down = !(fingersDown_ & (1u << pointer)) || run_.chance(10);  // a stray repeat too
    const engine::ScreenSize& screen = engine_.screen();
    float x = static_cast<float>(run_.below(screen.width));
    float y = static_cast<float>(run_.below(screen.height));
    std::istringstream at(tapOnObject().substr(4));
    at >> x >> y;
    if (down) {
      fingersDown_ |= 1u << pointer;
      engine_.pointerDown(x, y, pointer);
    } else {
      fingersDown_ &= ~(1u << pointer);
      engine_.pointerUp(x, y, pointer);
    }
    run_.history.add(run_.frame, "(finger " + std::to_string(pointer) +
                                     (down ? " down at " : " up at ") + point(x, y) + ")");
    return "frames " + std::to_string(1 + run_.below(3));
  }

  std::string backKey() {
    backDown_ = !backDown_;
    return std::string("key escape ") + (backDown_ ? "down" : "up");
  }

  std::string arrowKey() {
    const int which = run_.below(2);
    arrowDown_[which] = !arrowDown_[which];
    return std::string("key ") + (which == 0 ? "left " : "right ") +
           (arrowDown_[which] ? "down" : "up");
  }

  std::string pause() {
    // Mostly short waits; now and then long enough for a result sequence or a video to end.
    const int frames = run_.chance(85) ? 1 + run_.below(30) : 60 + run_.below(400);
    return "frames " + std::to_string(frames);
  }

  std::string focus() {
    // The window's focus goes through the engine's input queue, as the window delivers it.
    focused_ = !focused_;
    engine_.queueFocus(focused_);
    run_.history.add(run_.frame,
                     focused_ ? "(the window regains its focus)" : "(the window loses its focus)");
    return "frames " + std::to_string(1 + run_.below(20));
  }

  std::string sceneChange() {
    if (run_.chance(10)) {
      engine_.loadScene(kUnknownScene);  // refused with an expected error line
      run_.history.add(run_.frame, "(a load of " + std::string(kUnknownScene) + ")");
      return "frames 1";
    }
    static constexpr std::string_view kScenes[] = {"health", "MainMenu", "GamePlay"};
    return "load " + std::string(kScenes[run_.below(3)]);
  }

  std::string orderNumber() {
    // Mostly a few numbers the host delivers again and again; sometimes odd text.
    static constexpr std::string_view kOdd[] = {
        "", " ", "-1", "0", "99999999999999999999", "\\x00", "\\n", "订单", "\\xff\\xfe", "a b c"};
    if (run_.chance(80)) return "ord" + std::to_string(run_.below(5));
    return std::string(kOdd[run_.below(static_cast<int>(std::size(kOdd)))]);
  }

  std::string hostReport() {
    const int roll = run_.below(100);
    if (roll < 8) {
      // Reports the protocol table does not have; expected error lines.
      const bool unknownMethod = run_.chance(50);
      const std::string object(unknownMethod ? game::kHostReportObject : kUnknownReceiver);
      const std::string method(unknownMethod ? kUnknownReport : "RewardSuccess");
      // Into the queue the host's reports feed, as the host's own would arrive.
      engine_.postMessage({object, method, ""});
      run_.history.add(run_.frame, "(the host reports " + method + " to " + object + ")");
      return "frames 1";
    }
    std::string line;
    if (roll < 50) {
      line = "host RewardSuccess";
    } else if (roll < 70) {
      line = "host buySuccess";
    } else {
      line = "host budan " + orderNumber();
    }
    // A text on a report that takes none, as a host of another version might send.
    if (roll < 70 && run_.chance(10)) line += " " + orderNumber();
    if (run_.chance(20)) {
      // Late: after the game has moved on (another scene, another panel).
      late_.push_back({run_.frame + 30 + run_.below(600), line});
      return "frames 1";
    }
    // Repeated: the host delivers the same report again.
    lastReport_ = line;
    if (run_.chance(25)) repeat_ = 1 + run_.below(3);
    return line;
  }

  RunState& run_;
  engine::Engine& engine_;
  const long launchFrame_;
  std::string line_;
  std::vector<engine::GameObject*> colliders_;
  std::vector<const engine::Button*> buttons_;
  std::vector<Late> late_;
  std::deque<std::string> plan_;
  std::vector<game::LevelData> layouts_;
  std::string lastReport_;
  int repeat_ = 0;
  bool backDown_ = false;
  bool arrowDown_[2] = {false, false};
  bool focused_ = true;
  bool injected_ = false;
  unsigned fingersDown_ = 0;
};

// ---- the rules checked after every frame ----

void breakRule(RunState& run, const std::string& what) {
  if (run.violation.empty()) run.violation = what;
}

void checkFrame(RunState& run, engine::Engine& engine) {
  engine::PrefStore& prefs = engine.prefs();
  const int coins = prefs.getInt(saved::kCoins, saved::kCoinsDefault);
  if (coins < run.coins)
    breakRule(run, "\"Coins\" went down from " + std::to_string(run.coins) + " to " +
                       std::to_string(coins));
  run.coins = coins;
  const int unlock = prefs.getInt(saved::kUnlockLevel, saved::kUnlockLevelDefault);
  if (unlock < run.unlock)
    breakRule(run, "\"UnlockLevel\" went down from " + std::to_string(run.unlock) + " to " +
                       std::to_string(unlock));
  run.unlock = unlock;
  const int level = prefs.getInt(saved::kCurrentLevel, saved::kCurrentLevelDefault);
  if (level < 1 || level > saved::kLevelCount)
    breakRule(run, "\"Current_Level\" is " + std::to_string(level) + ", outside 1.." +
                       std::to_string(saved::kLevelCount));

  auto bound = [&](const char* what, std::size_t n, std::size_t max, std::size_t& peak) {
    peak = std::max(peak, n);
    if (n > max)
      breakRule(run, std::string(what) + ": " + std::to_string(n) + " live, more than " +
                         std::to_string(max));
  };
  bound("objects", engine::GameObject::liveCount(), kMaxObjects, run.peakObjects);
  bound("components", engine::Component::liveCount(), kMaxComponents, run.peakComponents);
  bound("timed sequences", engine.routineCount(), kMaxRoutines, run.peakRoutines);
  bound("delayed calls", engine.invokeCount(), kMaxInvokes, run.peakInvokes);
  bound("host messages waiting", engine.pendingMessages(), kMaxPendingMessages, run.peakMessages);
}

// The log line sink: keeps the last lines and stops the run on an unexpected error line.
void onLine(RunState& run, std::string_view channel, std::string_view text) {
  if (run.config.verbose)
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(channel.size()), channel.data(),
                 engine::Log::escaped(text).c_str());
  std::string line = "[" + std::string(channel) + "] " + engine::Log::escaped(text);
  if (run.lastLog.size() == 12) run.lastLog.pop_front();
  run.lastLog.push_back(line);
  if (channel != "error") return;
  for (const ExpectedError& e : run.expected) {
    if (text == e.text) {
      ++run.expectedSeen[e.text];
      return;
    }
  }
  breakRule(run, "unexpected error line: " + line);
}

// One launch of the game on the save, until the run's frames are played or the game quits.
bool launch(RunState& run, Reporter& reporter, long& writes) {
  engine::SaveLock lock(run.config.prefs);
  if (!lock.held()) {
    std::fprintf(stderr, "soak: %s\n", lock.problem().c_str());
    return false;
  }
  engine::Engine engine;
  engine::HeadlessBackend backend(std::make_unique<engine::SilentOutput>());

  // A host as a phone's: what it answers varies from run to run.
  game::SimHostSettings host;
  host.reward = run.chance(80);
  host.order = run.chance(50);
  host.age = run.chance(50) ? 8 : 16;
  host.autoReports = run.chance(70);
  app::HostChoice choice = app::makeHost("sim", host);
  game::SimHost* simHost = choice.sim;

  auto store = std::make_unique<ReportingStore>(app::makePrefStore(run.config.prefs), reporter,
                                                run.config.inject == "lose-save");
  ReportingStore* reporting = store.get();
  if (!reporting->writable()) {
    std::fprintf(stderr, "soak: the save %s cannot be written\n", run.config.prefs.c_str());
    return false;
  }
  app::BootConfig config;
  config.assets = run.config.assets;
  config.seed = run.random();
  config.prefs = std::move(store);
  config.host = std::move(choice.host);
  config.adsReady = run.chance(70);
  config.testMode = run.chance(20);
  config.audio = backend.openAudio();
  app::boot(engine, std::move(config));

  // A relaunch finds what the last launch saved: the rules hold across it too. (The first
  // launch of a run takes the save as it finds it; the soak's parent checks it across kills.)
  if (run.launches == 0) {
    run.coins = engine.prefs().getInt(saved::kCoins, saved::kCoinsDefault);
    run.unlock = engine.prefs().getInt(saved::kUnlockLevel, saved::kUnlockLevelDefault);
  } else {
    checkFrame(run, engine);
  }
  ++run.launches;
  run.history.add(run.frame, "(launch " + std::to_string(run.launches) + ")");

  engine.addFrameSystem([&run, &engine, &reporter] {
    ++run.frame;
    checkFrame(run, engine);
    if (run.frame % 16 == 0) reporter.line("frame " + std::to_string(run.frame));
    if (!run.violation.empty()) engine.requestQuit();
  });

  // Reports of the protocol table reach the game as the program delivers a script's.
  auto deliver = [&](const std::string& method, const std::string& arg) {
    if (const game::HostReport* report = game::findHostReport(method)) {
      engine.postMessage({std::string(report->object), method, arg});
      if (simHost) simHost->reportedFromOutside(method);
    }
  };
  app::RunLoop loop(engine, backend);
  app::ScriptRunner runner(loop, deliver);
  Player player(run, engine);
  std::istream script(&player);
  // Mostly as the program starts; now and then straight into a later scene (--first-scene).
  static constexpr std::string_view kFirstScenes[] = {"health", "MainMenu", "GamePlay"};
  engine.start(kFirstScenes[run.chance(80) ? 0 : 1 + run.below(2)]);
  const int status = runner.run(script);
  writes += reporting->writes();
  if (status != 0 && run.violation.empty())
    breakRule(run, "the script runner stopped on a line the soak made (status " +
                       std::to_string(status) + ")");
  return true;
}

}  // namespace

std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2 + 1);
  out += 'x';  // never empty, so a line splits on blanks
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string unhex(const std::string& text) {
  std::string out;
  auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 1; i + 1 < text.size(); i += 2)
    out += static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1]));
  return out;
}

int runChild(const ChildConfig& config, long* framesPlayed) {
  RunState run(config);
  Reporter reporter(config.reportFd);
  engine::ScopedLogSink sink(
      [&run](std::string_view channel, std::string_view text) { onLine(run, channel, text); });
  long writes = 0;
  while (run.frame < config.frames && run.violation.empty()) {
    const long before = run.frame;
    if (!launch(run, reporter, writes)) return kRunBadSave;
    if (run.frame == before && run.violation.empty()) {
      breakRule(run, "a launch played no frame");
    }
  }
  if (framesPlayed) *framesPlayed = run.frame;
  if (!run.violation.empty()) {
    std::fprintf(stderr,
                 "soak: RULE BROKEN at frame %ld (seed %" PRIu64
                 ", launch %d): %s\n"
                 "last inputs:\n%slast lines of the game:\n",
                 run.frame, config.seed, run.launches, run.violation.c_str(),
                 run.history.text().c_str());
    for (const std::string& l : run.lastLog) std::fprintf(stderr, "  %s\n", l.c_str());
    std::fprintf(stderr,
                 "replay: ff_soak --child --seed %" PRIu64
                 " --frames %ld --prefs COPY "
                 "(COPY: the save as this run found it)\n",
                 config.seed, run.frame);
    return kRunViolation;
  }
  const std::string peaks =
      std::to_string(run.peakObjects) + " " + std::to_string(run.peakComponents) + " " +
      std::to_string(run.peakRoutines) + " " + std::to_string(run.peakInvokes) + " " +
      std::to_string(run.peakMessages);
  reporter.line("done " + std::to_string(run.frame) + " " + std::to_string(run.launches) + " " +
                std::to_string(writes) + " " + peaks);
  if (config.reportFd < 0) {
    std::printf(
        "soak: %ld frames, %d launches, %ld saved writes; at most %s objects, "
        "components, timed sequences, delayed calls, host messages waiting; expected "
        "error lines:",
        run.frame, run.launches, writes, peaks.c_str());
    for (const auto& [text, n] : run.expectedSeen) std::printf(" %ld", n);
    std::printf("\n");
  }
  return kRunPassed;
}

}  // namespace soak
