// The real program in its window on a virtual X display (Xvfb), played with xdotool's mouse:
// the notice, the main menu, level 1, the door, a compartment, a basket and two slots, with
// screenshots on the way; panels keeping clicks from what lies beneath them; the window's own
// real-time loop; and a run without any display.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "game/common/item_kind.h"
#include "game/play/compartments.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"
#include "tests/support/run_script.h"
#include "tests/support/saved_entries.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
using testing_support::TempDir;

Clock::time_point after(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

constexpr int kScreenW = 720, kScreenH = 1280;  // the engine's screen

std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string file = dir + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return file;
  }
  return "";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

/// What the program is run with on the virtual display. Under the leak checker it paints with
/// SDL's software renderer (the GL driver's own allocations outlive the program) and leaves
/// D-Bus's to the library (`suppressions`: a file of LeakSanitizer suppressions to write).
std::map<std::string, std::string> windowEnvironment(const std::string& display,
                                                     const std::string& suppressions) {
  std::map<std::string, std::string> env{
      {"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}, {"ALSOFT_DRIVERS", "null"}};
  if (kSanitized) {
    if (FILE* f = std::fopen(suppressions.c_str(), "w")) {
      std::fputs("leak:libdbus-1.so\n", f);
      std::fclose(f);
    }
    env["SDL_RENDER_DRIVER"] = "software";
    env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    env["LSAN_OPTIONS"] = "suppressions=" + suppressions + ":print_suppressions=0";
  }
  return env;
}

/// The environment with `set` applied ("" removes a variable).
std::vector<std::string> environment(const std::map<std::string, std::string>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    if (!set.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [k, v] : set)
    if (!v.empty()) env.push_back(k + "=" + v);
  return env;
}

/// A process this test started: stopped (TERM, then KILL) and reaped when it goes.
class Child {
 public:
  /// Runs `argv` with `env`; its standard input, output and error are the given descriptors
  /// (-1: /dev/null). `keep` stays open in the child too.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in, int out,
        int err, int keep = -1) {
    pid_ = fork();
    if (pid_ != 0) return;
    const int null = open("/dev/null", O_RDWR);
    dup2(in >= 0 ? in : null, 0);
    dup2(out >= 0 ? out : null, 1);
    dup2(err >= 0 ? err : null, 2);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keep) close(fd);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  /// The exit status, or nothing when it is still running after `seconds`.
  std::optional<int> wait(double seconds) {
    const auto end = after(seconds);
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() > end) return std::nullopt;
      usleep(10000);
    }
    return status_;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!wait(3)) {
      kill(pid_, SIGKILL);
      wait(3);
    }
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

/// Xvfb on a display number it picks itself (-displayfd), ready when constructed.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = std::make_unique<Child>(
        std::vector<std::string>{onPath("Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen",
                                 "0", "1280x1100x24", "-nolisten", "tcp"},
        environment({}), -1, -1, -1, fds[1]);
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(10);
    pollfd p{fds[0], POLLIN, 0};
    while (Clock::now() < end && poll(&p, 1, 100) >= 0) {
      char c = 0;
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  /// ":N", or "" when the server did not start.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<Child> server_;
  std::string name_;
};

/// Runs a shell command line (with a time limit of its own) and returns what it printed.
std::string shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

/// The program, its script on a pipe the test writes as it goes, its output read line by line.
class Program {
 public:
  Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
          const std::string& errFile) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv{FF_FRIDGEFILL_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    child_ = std::make_unique<Child>(argv, environment(env), in[0], out[1], err);
    close(in[0]);
    close(out[1]);
    close(err);
    toProgram_ = in[1];
    fromProgram_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~Program() {
    if (toProgram_ >= 0) close(toProgram_);
    child_.reset();
    if (fromProgram_ >= 0) close(fromProgram_);
  }

  Child& child() { return *child_; }
  const std::vector<std::string>& lines() const { return lines_; }

  void send(const std::string& text) {
    if (toProgram_ >= 0 && write(toProgram_, text.data(), text.size()) < 0) {
      close(toProgram_);
      toProgram_ = -1;
    }
  }
  void closeInput() {
    if (toProgram_ >= 0) close(toProgram_);
    toProgram_ = -1;
  }
  /// Runs `script`, then waits (at most `seconds`) until the program has answered all of it;
  /// returns the lines it printed meanwhile.
  std::vector<std::string> ask(const std::string& script, double seconds = 15) {
    const std::string mark = "@sync " + std::to_string(++syncs_);
    const size_t from = lines_.size();
    send(script + "echo " + mark + "\n");
    const auto end = after(seconds);
    for (;;) {
      for (size_t i = from; i < lines_.size(); ++i)
        if (lines_[i] == mark)
          return {lines_.begin() + static_cast<long>(from), lines_.begin() + static_cast<long>(i)};
      if (fromProgram_ < 0 || Clock::now() >= end) break;
      readLine(end);
    }
    ADD_FAILURE() << "no answer to: " << script;
    return {};
  }
  /// Reads the rest of the output until the program closes it.
  void drain(double seconds) {
    const auto end = after(seconds);
    while (fromProgram_ >= 0 && Clock::now() < end) readLine(end);
  }

 private:
  /// Reads until one more line is complete (returned) or the deadline passes ("").
  std::string readLine(Clock::time_point end) {
    while (fromProgram_ >= 0) {
      if (size_t nl = pending_.find('\n'); nl != std::string::npos) {
        lines_.push_back(pending_.substr(0, nl));
        pending_.erase(0, nl + 1);
        return lines_.back();
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return "";
      pollfd p{fromProgram_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
      char buf[4096];
      const ssize_t n = read(fromProgram_, buf, sizeof buf);
      if (n <= 0) {
        close(fromProgram_);
        fromProgram_ = -1;
        if (!pending_.empty()) lines_.push_back(pending_);
        return pending_.empty() ? "" : lines_.back();
      }
      pending_.append(buf, static_cast<size_t>(n));
    }
    return "";
  }

  std::unique_ptr<Child> child_;
  int toProgram_ = -1, fromProgram_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
  int syncs_ = 0;
};

bool has(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

/// The value of an answer line "PREFIX = VALUE".
std::string value(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const auto& l : lines)
    if (l.rfind(prefix + " = ", 0) == 0) return l.substr(prefix.size() + 3);
  return "";
}

struct Vec {
  float x = 0, y = 0;
};
Vec parseVector(const std::string& text) {
  Vec v;
  std::sscanf(text.c_str(), "(%f, %f", &v.x, &v.y);
  return v;
}

/// An engine screen rectangle (top-left, pixels).
struct ScreenBox {
  float x, y, w, h;
};

/// A PNG's pixels, as 8-bit RGB.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool load(const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    w = c->w;
    h = c->h;
    rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      std::memcpy(&rgb[static_cast<size_t>(y) * w * 3],
                  static_cast<unsigned char*>(c->pixels) + static_cast<ptrdiff_t>(y) * c->pitch,
                  static_cast<size_t>(w) * 3);
    SDL_FreeSurface(c);
    return true;
  }
  /// Distinct colours (up to `cap`).
  size_t colours(size_t cap = 64) const {
    std::vector<uint32_t> seen;
    for (size_t i = 0; i + 2 < rgb.size() && seen.size() < cap; i += 3) {
      const uint32_t c = rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    return seen.size();
  }
};

/// Mean absolute difference (0..255) of two shots over an engine screen rectangle.
double difference(const Image& a, const Image& b, ScreenBox box) {
  const double k = static_cast<double>(a.w) / kScreenW;
  const int x0 = std::max(0, static_cast<int>(box.x * k)),
            y0 = std::max(0, static_cast<int>(box.y * k));
  const int x1 = std::min(a.w, static_cast<int>((box.x + box.w) * k));
  const int y1 = std::min(a.h, static_cast<int>((box.y + box.h) * k));
  double sum = 0;
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c, ++n) {
        const size_t i = (static_cast<size_t>(y) * a.w + x) * 3 + c;
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
      }
  return n ? sum / n : 0;
}

/// The share (0..1) of an engine screen rectangle's pixels within `tolerance` of `colour` in
/// every channel.
double shareOf(const Image& a, const unsigned char (&colour)[3], ScreenBox box, int tolerance) {
  const double k = static_cast<double>(a.w) / kScreenW;
  const int x0 = std::max(0, static_cast<int>(box.x * k)),
            y0 = std::max(0, static_cast<int>(box.y * k));
  const int x1 = std::min(a.w, static_cast<int>((box.x + box.w) * k));
  const int y1 = std::min(a.h, static_cast<int>((box.y + box.h) * k));
  long near = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const size_t i = (static_cast<size_t>(y) * a.w + x) * 3;
      bool all = true;
      for (int c = 0; c < 3; ++c)
        all = all && std::abs(static_cast<int>(a.rgb[i + c]) - colour[c]) <= tolerance;
      near += all;
    }
  return n ? static_cast<double>(near) / static_cast<double>(n) : 0;
}

bool toolsMissing(std::string& which) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (onPath(tool).empty()) which += std::string(which.empty() ? "" : ", ") + tool;
  return !which.empty();
}

/// What a played first level left: the output, the screenshot answers and where to look.
struct FirstLevel {
  std::vector<std::string> lines;      ///< everything the program printed
  std::vector<std::string> shotLines;  ///< what the screenshot commands printed (nothing: saved)
  std::optional<int> status;
  ScreenBox doorBox{}, slotBox{};        ///< the closed door, and the first coke slot
  bool dragged = false, pushed = false;  ///< the magnet followed the mouse, then the arrow
};

/// The program in its window on a virtual display, its script on a pipe, clicked with xdotool's
/// mouse at engine screen points mapped through the same letterbox the window uses.
class WindowGame {
 public:
  /// `software`: paint with SDL's own software renderer (quicker on a virtual display than
  /// its GL emulation).
  WindowGame(const std::string& displayName, const TempDir& dir, std::vector<std::string> args,
             bool software = false)
      : game_(withBase(std::move(args), dir),
              withSoftware(windowEnvironment(displayName, dir.file("lsan.supp")), software),
              dir.file("stderr.txt")),
        xdo_("env DISPLAY=" + displayName + " xdotool ") {}

  Program& program() { return game_; }
  std::vector<std::string> ask(const std::string& script) { return game_.ask(script); }
  std::string answer(const std::string& question, const std::string& prefix) {
    return value(game_.ask(question + "\n"), prefix);
  }

  /// Finds the window and its size; false (with a failure) when there is none.
  bool attach() {
    game_.ask("frames 1\n");
    if (has(game_.lines(), "no display")) {
      ADD_FAILURE() << "the window did not open";
      return false;
    }
    wid_ = shell(xdo_ + "search --sync --pid " + std::to_string(game_.child().pid()));
    wid_ = wid_.substr(0, wid_.find('\n'));
    const std::string geometry = shell(xdo_ + "getwindowgeometry " + wid_);
    const size_t at = geometry.find("Geometry: ");
    int winW = 0, winH = 0;
    if (wid_.empty() || at == std::string::npos ||
        std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &winW, &winH) != 2 || winW <= 0) {
      ADD_FAILURE() << "no window of the program: " << geometry;
      return false;
    }
    scale_ = std::min(static_cast<double>(winW) / kScreenW, static_cast<double>(winH) / kScreenH);
    offX_ = (winW - kScreenW * scale_) / 2;
    offY_ = (winH - kScreenH * scale_) / 2;
    return true;
  }
  /// Reads the main camera, for world points (call once the scene shows).
  void readCamera() {
    camera_ =
        parseVector(answer("get MainCamera Transform.position", "MainCamera.Transform.position"));
    perUnit_ = kScreenH / 2.0f /
               std::stof(answer("get MainCamera Camera.orthographicSize",
                                "MainCamera.Camera.orthographicSize"));
  }
  void xdotool(const std::string& command) { shell(xdo_ + command); }

  /// Runs frames until `question` (a script command) answers `answer` with what `ok` accepts,
  /// at most `tries` times `step` frames.
  template <typename Ok>
  bool until(const std::string& question, const std::string& answer, Ok ok, int tries = 100,
             int step = 2) {
    for (int i = 0; i < tries; ++i)
      if (ok(value(game_.ask("frames " + std::to_string(step) + "\n" + question + "\n"), answer)))
        return true;
    return false;
  }
  bool untilIs(const std::string& question, const std::string& answer, const std::string& expect,
               int tries = 100, int step = 2) {
    return until(
        question, answer, [&](const std::string& v) { return v == expect; }, tries, step);
  }
  void mouseAt(Vec p, const std::string& buttons) {
    const int x = static_cast<int>(std::lround(offX_ + p.x * scale_));
    const int y = static_cast<int>(std::lround(offY_ + p.y * scale_));
    xdotool("mousemove --window " + wid_ + " " + std::to_string(x) + " " + std::to_string(y) + " " +
            buttons);
  }
  /// Clicks at an engine screen point, then runs frames until `question` answers `expect`.
  bool clickAt(Vec p, const std::string& question, const std::string& answer,
               const std::string& expect) {
    mouseAt(p, "click 1");
    return untilIs(question, answer, expect);
  }
  /// A UI element's centre (its position is in pixels from the screen's centre, y up).
  Vec uiPoint(const std::string& sel) {
    Vec v = parseVector(answer("get " + sel + " Transform.position", sel + ".Transform.position"));
    return Vec{kScreenW / 2.0f + v.x, kScreenH / 2.0f - v.y};
  }
  /// An object's centre as the main camera shows it.
  Vec worldPoint(const std::string& sel) {
    Vec v = parseVector(answer("get " + sel + " Transform.position", sel + ".Transform.position"));
    return Vec{kScreenW / 2.0f + (v.x - camera_.x) * perUnit_,
               kScreenH / 2.0f - (v.y - camera_.y) * perUnit_};
  }
  ScreenBox worldBox(const std::string& sel) {
    Vec c = worldPoint(sel);
    Vec size = parseVector(answer("get " + sel + " BoxCollider.size", sel + ".BoxCollider.size"));
    return ScreenBox{c.x - size.x * perUnit_ / 2, c.y - size.y * perUnit_ / 2, size.x * perUnit_,
                     size.y * perUnit_};
  }
  /// Closes the reward panel `name` with its close button, which shows 3 s after the panel.
  bool closeRewardPanel(const std::string& name) {
    const std::string panel = "RewardController/RewardCanvas_Portrait/" + name;
    return untilIs("active " + panel + "/CloseBtn", "active " + panel + "/CloseBtn", "True", 100,
                   10) &&
           clickAt(uiPoint(panel + "/CloseBtn"), "active " + panel, "active " + panel, "False");
  }
  /// From the menu as it opens (its free-coins offer up) to level 1.
  bool openFirstLevel() {
    return closeRewardPanel("FreeCoinsReward") &&
           clickAt(uiPoint("StartBtn"), "active LevelMenu", "active LevelMenu", "True") &&
           closeRewardPanel("UnlockLevelReward") &&
           clickAt(uiPoint("!LoadSelectScene#0"), "scene", "scene", "GamePlay");
  }
  /// Quits through the script and waits for the program to end.
  std::optional<int> quit() {
    game_.send("quit\n");
    game_.closeInput();
    game_.drain(10);
    return game_.child().wait(10);
  }

 private:
  static std::map<std::string, std::string> withSoftware(std::map<std::string, std::string> env,
                                                         bool software) {
    if (software) {
      env["SDL_RENDER_DRIVER"] = "software";
      env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    }
    return env;
  }
  static std::vector<std::string> withBase(std::vector<std::string> args, const TempDir& dir) {
    std::vector<std::string> all{"--script", "-", "--prefs", dir.file("prefs.db")};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  Program game_;
  std::string xdo_, wid_;
  double scale_ = 1, offX_ = 0, offY_ = 0;
  Vec camera_;
  float perUnit_ = 0;
};

/// Plays the notice, the menu, level 1's door, the top compartment, the coke basket and two
/// coke slots in the window on `display` with xdotool's mouse, each click waiting for its
/// effect, then drags the magnet with the mouse and the Right arrow; shots of the menu, the door
/// closed and open, the slot empty and filled in `dir`.
void playFirstLevel(const std::string& displayName, const TempDir& dir, FirstLevel& run) {
  WindowGame w(displayName, dir, {"--seed", "1"});
  ASSERT_TRUE(w.attach());
  auto shot = [&](const std::string& name) {
    for (const auto& l : w.ask("screenshot " + dir.file(name) + "\n")) run.shotLines.push_back(l);
  };

  // The notice goes by itself after 3 s; then the menu's play button and level 1.
  EXPECT_EQ(w.answer("frames 200\nscene", "scene"), "MainMenu");
  shot("menu.png");
  ASSERT_TRUE(w.openFirstLevel());
  w.ask("frames 5\n");
  w.readCamera();
  run.doorBox = w.worldBox("door1");
  shot("closed.png");

  // The door, the top compartment, the coke basket, two coke slots.
  ASSERT_TRUE(w.clickAt(w.worldPoint("door1"), "get door1 Animator.door1Open",
                        "door1.Animator.door1Open", "True"));
  w.ask("frames 60\n");
  shot("open.png");
  ASSERT_TRUE(w.clickAt(w.worldPoint("topbox"), "active BoxOffBtn", "active BoxOffBtn", "True"));
  w.ask("frames 40\n");
  run.slotBox = w.worldBox("Levels/Level1/coke1");
  shot("empty-slot.png");
  ASSERT_TRUE(
      w.clickAt(w.worldPoint("basketCoke"), "get basketCoke isCoke", "basketCoke.isCoke", "True"));
  ASSERT_TRUE(w.clickAt(w.worldPoint("Levels/Level1/coke1"), "get basketCoke countCoke",
                        "basketCoke.countCoke", "1"));
  ASSERT_TRUE(w.clickAt(w.worldPoint("Levels/Level1/coke2"), "get basketCoke countCoke",
                        "basketCoke.countCoke", "2"));
  w.ask("frames 10\n");
  shot("placed.png");

  // Hold the magnet, drag it right with the mouse, push it on with the Right arrow, let go.
  auto magnetX = [&](float beyond) {
    return w.until("get Magnet Transform.position", "Magnet.Transform.position",
                   [&](const std::string& v) { return parseVector(v).x > beyond; });
  };
  w.mouseAt(w.worldPoint("Magnet"), "mousedown 1");
  ASSERT_TRUE(w.untilIs("get Magnet swipe.isMove", "Magnet.swipe.isMove", "True"));
  w.xdotool("mousemove_relative -- 40 0");
  run.dragged = magnetX(0.3f);  // 40 points of 3/4 engine pixels, 0.0125 a pixel
  w.xdotool("keydown Right");
  run.pushed = magnetX(1.0f);  // 2 units a second while the arrow is down
  w.xdotool("keyup Right");
  w.xdotool("mouseup 1");
  EXPECT_TRUE(w.untilIs("get Magnet swipe.isMove", "Magnet.swipe.isMove", "False"));
  run.status = w.quit();
  run.lines = w.program().lines();
}

/// The real program on a virtual display of its own; the tests skip when Xvfb or xdotool is
/// not installed.
class WindowPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    if (toolsMissing(missing)) GTEST_SKIP() << "not installed: " << missing;
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  }
  const std::string& display() const { return display_->name(); }

 private:
  std::unique_ptr<VirtualDisplay> display_;
};

// Played once, each click waiting for what it does; then its shots are looked at.
TEST_F(WindowPlay, MouseClicksThroughTheLetterboxPlayTheFirstLevelAndTheShotsShowIt) {
  TempDir dir;
  FirstLevel run;
  playFirstLevel(display(), dir, run);
  if (HasFatalFailure()) return;
  EXPECT_EQ(run.status, std::optional<int>(0));
  EXPECT_TRUE(has(run.lines, "[info] 开始游戏"));
  EXPECT_TRUE(has(run.lines, "[info] 放置可乐"));
  EXPECT_TRUE(run.dragged);
  EXPECT_TRUE(run.pushed);
  for (const auto& l : run.lines) {
    EXPECT_EQ(l.find("[error]"), std::string::npos) << l;
    if (l.find("[script]") != std::string::npos) ADD_FAILURE() << l;
  }

  // The screenshots: not blank, the door's region changes as it opens, the slot's as it fills.
  EXPECT_TRUE(run.shotLines.empty()) << run.shotLines.front();
  Image menu, closed, open, empty, placed;
  ASSERT_TRUE(menu.load(dir.file("menu.png")));
  ASSERT_TRUE(closed.load(dir.file("closed.png")));
  ASSERT_TRUE(open.load(dir.file("open.png")));
  ASSERT_TRUE(empty.load(dir.file("empty-slot.png")));
  ASSERT_TRUE(placed.load(dir.file("placed.png")));
  EXPECT_EQ(menu.w * kScreenH, menu.h * kScreenW) << "a shot is the letterboxed screen";
  EXPECT_GT(menu.colours(), 4u) << "the menu shot is blank";
  EXPECT_GT(closed.colours(), 4u) << "the level shot is blank";
  EXPECT_GT(difference(closed, open, run.doorBox), 8.0) << "the door did not move in the shots";
  EXPECT_GT(difference(empty, placed, run.slotBox), 8.0) << "the placed coke does not show";
}

// A panel over the screen keeps real clicks from what lies beneath it: the settings panel from
// the menu's continue button, the pause panel from a basket; their own buttons answer.
TEST_F(WindowPlay, APanelKeepsRealClicksFromWhatLiesBeneathIt) {
  TempDir dir;
  WindowGame w(display(), dir, {"--seed", "1"}, true);
  ASSERT_TRUE(w.attach());
  ASSERT_EQ(w.answer("frames 200\nscene", "scene"), "MainMenu");
  ASSERT_TRUE(w.closeRewardPanel("FreeCoinsReward"));
  const Vec resume = w.uiPoint("ContinueBtn");
  ASSERT_TRUE(
      w.clickAt(w.uiPoint("SettingBtn"), "active SettingsPanel", "active SettingsPanel", "True"));
  w.mouseAt(resume, "click 1");
  w.ask("frames 30\n");
  ASSERT_EQ(w.answer("scene", "scene"), "MainMenu") << "the continue button under the panel";
  ASSERT_TRUE(w.clickAt(w.uiPoint("Canvas/SettingsPanel/CloseBtn"), "active SettingsPanel",
                        "active SettingsPanel", "False"));

  ASSERT_TRUE(w.clickAt(w.uiPoint("StartBtn"), "active LevelMenu", "active LevelMenu", "True"));
  ASSERT_TRUE(w.closeRewardPanel("UnlockLevelReward"));
  ASSERT_TRUE(w.clickAt(w.uiPoint("!LoadSelectScene#0"), "scene", "scene", "GamePlay"));
  w.ask("frames 5\n");
  w.readCamera();
  const Vec basket = w.worldPoint("basketCoke");
  ASSERT_TRUE(w.clickAt(w.uiPoint("PauseBtn"), "active pausePanel", "active pausePanel", "True"));
  w.mouseAt(basket, "click 1");
  w.ask("frames 10\n");
  EXPECT_EQ(w.answer("get basketCoke isCoke", "basketCoke.isCoke"), "False")
      << "the basket under the pause panel";
  ASSERT_TRUE(w.clickAt(w.uiPoint("Canvas/pausePanel/ResumeBtn"), "active pausePanel",
                        "active pausePanel", "False"));
  EXPECT_TRUE(w.clickAt(basket, "get basketCoke isCoke", "basketCoke.isCoke", "True"));
  EXPECT_EQ(w.quit(), std::optional<int>(0));
  for (const auto& l : w.program().lines()) {
    EXPECT_EQ(l.find("[error]"), std::string::npos) << l;
    if (l.find("[script]") != std::string::npos) ADD_FAILURE() << l;
  }
}

// The reward offers with real input: the double-reward button pays twice the offer's coins, and
// the back key does nothing while the unlock offer's close button is still hidden (the level
// grid beneath it keeps its back button to itself), then closes only the offer.
TEST_F(WindowPlay, TheOffersAnswerRealClicksAndTheBackKeyAsTheTopPanel) {
  TempDir dir;
  WindowGame w(display(), dir, {"--seed", "1", "--host", "sim"}, true);
  ASSERT_TRUE(w.attach());
  ASSERT_EQ(w.answer("frames 200\nscene", "scene"), "MainMenu");
  const std::string panels = "RewardController/RewardCanvas_Portrait/";
  ASSERT_TRUE(w.untilIs("active " + panels + "FreeCoinsReward",
                        "active " + panels + "FreeCoinsReward", "True", 100, 10));
  EXPECT_TRUE(w.clickAt(w.uiPoint(panels + "FreeCoinsReward/DoubleRewardBtn"), "pref Coins",
                        "pref Coins", "400"));
  ASSERT_TRUE(w.untilIs("active " + panels + "FreeCoinsReward",
                        "active " + panels + "FreeCoinsReward", "False"));

  ASSERT_TRUE(w.clickAt(w.uiPoint("StartBtn"), "active LevelMenu", "active LevelMenu", "True"));
  const std::string offer = panels + "UnlockLevelReward";
  ASSERT_TRUE(w.untilIs("active " + offer, "active " + offer, "True"));
  ASSERT_EQ(w.answer("active " + offer + "/CloseBtn", "active " + offer + "/CloseBtn"), "False");
  w.xdotool("key Escape");
  w.ask("frames 10\n");
  EXPECT_EQ(w.answer("active LevelMenu", "active LevelMenu"), "True") << "the grid's back button";
  EXPECT_EQ(w.answer("active " + offer, "active " + offer), "True");
  ASSERT_TRUE(
      w.untilIs("active " + offer + "/CloseBtn", "active " + offer + "/CloseBtn", "True", 100, 10));
  w.xdotool("key Escape");
  EXPECT_TRUE(w.untilIs("active " + offer, "active " + offer, "False"));
  EXPECT_EQ(w.answer("active LevelMenu", "active LevelMenu"), "True");
  EXPECT_EQ(w.quit(), std::optional<int>(0));
  for (const auto& l : w.program().lines()) {
    EXPECT_EQ(l.find("[error]"), std::string::npos) << l;
    if (l.find("[script]") != std::string::npos) ADD_FAILURE() << l;
  }
}

/// The lines a game run prints itself (no answers to a script's questions, no script notes).
std::vector<std::string> gameLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    for (const char* channel : {"[info] ", "[warning] ", "[error] ", "[host] ", "[ads] ",
                                "[audio] ", "[scene] ", "[app] "})
      if (l.rfind(channel, 0) == 0) {
        out.push_back(l);
        break;
      }
  return out;
}

TEST_F(WindowPlay, ARecordedWindowSessionReplaysHeadlessToTheSameSaveAndLog) {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  const game::LevelData layout = game::loadLevel(0);
  ASSERT_TRUE(layout.faults.empty());
  TempDir dir;
  const std::string recording = dir.file("session.script");
  std::vector<std::string> liveLines;
  {
    WindowGame w(display(), dir, {"--seed", "5", "--record", recording}, true);
    ASSERT_TRUE(w.attach());
    ASSERT_EQ(w.answer("frames 200\nscene", "scene"), "MainMenu");
    ASSERT_TRUE(w.openFirstLevel());
    w.ask("frames 5\n");
    w.readCamera();
    ASSERT_TRUE(w.clickAt(w.worldPoint("door1"), "get door1 Animator.door1Open",
                          "door1.Animator.door1Open", "True"));
    w.ask("frames 30\n");
    // Level 1 played to its best, each click waiting for what it does.
    const std::vector<std::string> names = game::slotNames(layout);
    int open = -1, kind = -1;
    std::map<int, int> placed;
    for (int i : game::bestPlacement(layout)) {
      const game::SlotSpec& slot = layout.slots[static_cast<size_t>(i)];
      const game::ItemKindTraits& k = game::traits(slot.kind);
      const std::string basket(k.basketClass);
      if (static_cast<int>(slot.compartment) != open) {
        if (open >= 0) {
          ASSERT_TRUE(
              w.clickAt(w.uiPoint("BoxOffBtn"), "active BoxOffBtn", "active BoxOffBtn", "False"));
          w.ask("frames 30\n");
        }
        ASSERT_TRUE(w.clickAt(w.worldPoint(std::string(game::traits(slot.compartment).className)),
                              "active BoxOffBtn", "active BoxOffBtn", "True"));
        w.ask("frames 30\n");
        open = static_cast<int>(slot.compartment);
      }
      if (static_cast<int>(slot.kind) != kind) {
        const std::string q = "get " + basket + " " + std::string(k.selectedField);
        ASSERT_TRUE(w.clickAt(w.worldPoint(basket), q, basket + "." + std::string(k.selectedField),
                              "True"));
        kind = static_cast<int>(slot.kind);
      }
      // A basket places no more than its stock; a tap past it changes nothing.
      const std::string total = w.answer("get " + basket + " " + std::string(k.totalField),
                                         basket + "." + std::string(k.totalField));
      const Vec at = w.worldPoint("Levels/Level1/" + names[static_cast<size_t>(i)]);
      if (std::to_string(placed[kind]) == total) {
        w.mouseAt(at, "click 1");
        w.ask("frames 10\n");
        continue;
      }
      const std::string q = "get " + basket + " " + std::string(k.countField);
      ASSERT_TRUE(w.clickAt(at, q, basket + "." + std::string(k.countField),
                            std::to_string(++placed[kind])))
          << names[static_cast<size_t>(i)];
    }
    // The back key pauses and resumes on the way.
    w.xdotool("key Escape");
    ASSERT_TRUE(w.untilIs("active pausePanel", "active pausePanel", "True"));
    w.xdotool("key Escape");
    ASSERT_TRUE(w.untilIs("active pausePanel", "active pausePanel", "False"));
    // The level's end: the accuracy count-up, the result panel, its buttons 3 s later.
    w.mouseAt(w.uiPoint("NextLevelBtn"), "click 1");
    ASSERT_TRUE(w.untilIs("active AccuracyPanel", "active AccuracyPanel", "True"));
    ASSERT_TRUE(w.untilIs("active LevelComp", "active LevelComp", "True", 100, 10));
    ASSERT_TRUE(w.untilIs("active Canvas/LevelComp/NextBtn", "active Canvas/LevelComp/NextBtn",
                          "True", 100, 10));
    // The result panel came with the stand-in ad: a card over the game, which takes taps until
    // its close mark is tapped. The window's own: neither the game nor the recording sees it.
    w.ask("screenshot " + dir.file("ad.png") + "\n");
    const Vec next = w.uiPoint("Canvas/LevelComp/NextBtn");
    w.mouseAt(next, "click 1");
    w.ask("frames 10\n");
    EXPECT_EQ(w.answer("pref Current_Level", "pref Current_Level"), "1") << "the ad let a tap by";
    w.mouseAt(Vec{569, 338}, "click 1");
    w.ask("frames 10\n");
    w.ask("screenshot " + dir.file("no-ad.png") + "\n");
    ASSERT_TRUE(w.clickAt(next, "pref Current_Level", "pref Current_Level", "2"));
    ASSERT_TRUE(w.untilIs("scene", "scene", "GamePlay"));
    EXPECT_EQ(w.quit(), std::optional<int>(0));
    liveLines = gameLines(w.program().lines());
  }
  Image ad, noAd;
  ASSERT_TRUE(ad.load(dir.file("ad.png")));
  ASSERT_TRUE(noAd.load(dir.file("no-ad.png")));
  EXPECT_GT(difference(ad, noAd, ScreenBox{120, 400, 480, 400}), 8.0) << "no ad card showed";
  engine::SqlitePrefStore liveSave(dir.file("prefs.db"));
  const std::vector<std::string> live = testing_support::savedState(liveSave);
  EXPECT_EQ(live[0], "Coins = 100");
  EXPECT_EQ(live[1], "UnlockLevel = 2");
  EXPECT_EQ(live[2], "Current_Level = 2");

  const std::string replayPrefs = dir.file("replay.db");
  testing_support::RunResult replay = testing_support::runArgs(
      {"--headless", "--seed", "5", "--prefs", replayPrefs, "--script", recording});
  ASSERT_EQ(replay.status, 0) << replay.joined();
  EXPECT_EQ(gameLines(replay.lines), liveLines);
  engine::SqlitePrefStore replaySave(replayPrefs);
  EXPECT_EQ(testing_support::savedState(replaySave), live);
}

TEST_F(WindowPlay, TheWindowPlaysInRealTimeAndStopsAfterItsFrames) {
  TempDir dir;
  // 90 frames of 1/60 s without a script: a second and a half of real time at least.
  const auto start = Clock::now();
  Program game(
      {"--prefs", dir.file("prefs.db"), "--frames", "90", "--screenshot", dir.file("last.png")},
      windowEnvironment(display(), dir.file("lsan.supp")), dir.file("stderr.txt"));
  game.closeInput();
  game.drain(20);
  EXPECT_EQ(game.child().wait(10), std::optional<int>(0));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(seconds, 1.4) << "the frames did not wait for real time";
  EXPECT_TRUE(has(game.lines(), "[scene] health"));
  EXPECT_FALSE(has(game.lines(), "no display"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("last.png")));
}

// The autoplay bot plays in the window in real time, as a person can watch it, and closes the
// stand-in ad that comes with the first result before it taps on to the second level.
TEST_F(WindowPlay, TheAutoplayBotPlaysInTheWindowInRealTimePastTheAdCard) {
  TempDir dir;
  const auto start = Clock::now();
  Program game({"--prefs", dir.file("prefs.db"), "--autoplay", "2"},
               windowEnvironment(display(), dir.file("lsan.supp")), dir.file("stderr.txt"));
  game.closeInput();
  game.drain(200);
  EXPECT_EQ(game.child().wait(20), std::optional<int>(0));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<std::string> played;
  double gameSeconds = 0;
  for (const std::string& l : game.lines())
    if (l.starts_with("level ")) {
      played.push_back(l.substr(0, l.find(" time ")));
      gameSeconds += std::stod(l.substr(l.find(" time ") + 6));
    }
  EXPECT_EQ(played, (std::vector<std::string>{"level 1 layout 1 accuracy 100 won coins 100",
                                              "level 2 layout 2 accuracy 100 won coins 200"}));
  EXPECT_GE(seconds, gameSeconds) << "the bot did not play in real time";
}

// Without a GPU, GL would be Mesa's emulation: the window paints with SDL's own renderer and
// never loads a GL driver for it (the program's own settings, nothing picked for it).
TEST_F(WindowPlay, WithoutAGpuTheWindowPaintsWithoutLoadingGl) {
  std::error_code ec;
  for (const auto& node : std::filesystem::directory_iterator("/dev/dri", ec))
    if (node.path().filename().string().rfind("renderD", 0) == 0)
      GTEST_SKIP() << "a GPU is there: " << node.path();
  TempDir dir;
  std::map<std::string, std::string> env = windowEnvironment(display(), dir.file("lsan.supp"));
  env.erase("SDL_RENDER_DRIVER");
  env.erase("SDL_FRAMEBUFFER_ACCELERATION");
  Program game({"--script", "-", "--prefs", dir.file("prefs.db")}, env, dir.file("stderr.txt"));
  game.ask("frames 2\n");
  ASSERT_TRUE(has(game.lines(), "[scene] health"));
  std::ifstream maps("/proc/" + std::to_string(game.child().pid()) + "/maps");
  ASSERT_TRUE(maps.is_open());
  int mapped = 0;
  for (std::string line; std::getline(maps, line);) {
    ++mapped;
    for (const char* gl : {"libGL", "libEGL", "libLLVM", "_dri.so"})
      EXPECT_EQ(line.find(gl), std::string::npos) << line;
  }
  EXPECT_GT(mapped, 0);
  game.closeInput();
  game.drain(10);
  EXPECT_EQ(game.child().wait(10), std::optional<int>(0));
}

TEST(Offscreen, WithoutADisplayTheOffscreenDemoPlaysToTheResultPanel) {
  TempDir dir;
  // The folder of an earlier demo's pictures is there already, as on a second `make play`.
  std::filesystem::create_directory(dir.file("fridgefill-screens"));
  Program game({"--prefs", dir.file("prefs.db"), "--seed", "1"},
               {{"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""},
                {"SDL_VIDEODRIVER", ""},
                {"XDG_RUNTIME_DIR", dir.path()}},
               dir.file("stderr.txt"));
  game.closeInput();
  game.drain(60);
  EXPECT_EQ(game.child().wait(10), std::optional<int>(0));
  const std::vector<std::string>& lines = game.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "[info] no display (no DISPLAY or WAYLAND_DISPLAY): running on SDL's "
            "offscreen driver; screenshots go to " +
                dir.file("fridgefill-screens"));
  int infoAboutDisplay = 0;
  for (const auto& l : lines) {
    infoAboutDisplay += l.find("display") != std::string::npos;
    EXPECT_EQ(l.find("[warning]"), std::string::npos) << l;
    EXPECT_EQ(l.find("[error]"), std::string::npos) << l;
    if (l.find("[script]") != std::string::npos) ADD_FAILURE() << l;
  }
  EXPECT_EQ(infoAboutDisplay, 1);
  EXPECT_TRUE(has(lines, "[scene] GamePlay"));
  EXPECT_TRUE(has(lines, "[info] 游戏结束"));  // the result panel's sequence ran
  EXPECT_TRUE(std::filesystem::exists(dir.file("fridgefill-screens/10-result.png")));
  EXPECT_EQ(lines.back(),
            "[info] the demo is over; its screenshots are in " + dir.file("fridgefill-screens"));

  // It closes the offers it meets, as a player would: no shot shows a reward panel's card
  // (#fffaf0) over the menu, the level grid or the fridge, in a band where the card is blank.
  const unsigned char kRewardCard[3] = {0xff, 0xfa, 0xf0};
  const ScreenBox cardBody{120, 650, 480, 90};
  for (const char* name :
       {"02-main-menu.png", "03-level-select.png", "04-level-1.png", "05-door-open.png",
        "06-compartment-open.png", "07-top-shelf.png", "08-four-kinds.png", "10-result.png"}) {
    Image shot;
    ASSERT_TRUE(shot.load(dir.file("fridgefill-screens/") + name)) << name;
    EXPECT_LT(shareOf(shot, kRewardCard, cardBody, 6), 0.2) << name << " shows a reward panel";
  }
  // The stand-in ad has a shot of its own; the result panel's shot comes once it is closed.
  Image ad, result;
  ASSERT_TRUE(ad.load(dir.file("fridgefill-screens/09-ad-card.png")));
  ASSERT_TRUE(result.load(dir.file("fridgefill-screens/10-result.png")));
  EXPECT_GT(difference(ad, result, ScreenBox{120, 400, 480, 400}), 8.0) << "the ad card stayed";
}

}  // namespace
