// The script runner: one command a line, driving the engine frame by frame.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "app/run_loop.h"
#include "app/selectors.h"
#include "engine/core/engine.h"

namespace app {

/// Runs scripts as a driver of the run loop: each command queues its input on the engine and
/// asks for the frames it needs; questions (`get`, `pref`, ...) are answered between frames.
/// Output goes through the engine log sink, so it interleaves with the game's own lines in the
/// order things happen.
class ScriptRunner final : public Driver {
 public:
  /// `hostReport` delivers `host METHOD ARG` commands (the host bridge decides the target).
  using HostReport = std::function<void(const std::string& method, const std::string& arg)>;
  /// The longest script line read; a longer one is a script error.
  static constexpr size_t kMaxLineBytes = 1 << 20;

  /// Why `screenshot FILE` may not write FILE (a file the run reads), or "" when it may.
  using OutputGuard = std::function<std::string(const std::string& file)>;

  ScriptRunner(RunLoop& loop, HostReport hostReport);
  /// Checks every `screenshot FILE` (where the backend would write it) with `guard` first.
  void guardOutputs(OutputGuard guard) { guard_ = std::move(guard); }

  /// Runs every command of `in` through the run loop. Returns 0, or 2 after a script error
  /// (an unreadable script included).
  int run(std::istream& in);
  /// Runs one frame of the loop (tests drive frames between scripts with it).
  void runFrame() { loop_.frame(); }
  /// Resolves a selector, or returns an empty selection and sets `error`.
  Selection select(std::string_view selector, std::string& error) const;

  Step next(RunLoop& loop) override;
  int status() const { return status_; }

 private:
  /// Runs one command line (numbered `lineNo`). Returns false after an error (printed).
  bool execute(std::string_view line, int lineNo);
  bool fail(int lineNo, const std::string& reason);
  void note(int lineNo, const std::string& text);
  bool getCommand(std::string_view sel, std::string_view field, int lineNo);
  bool setCommand(std::string_view sel, std::string_view field, std::string_view value, int lineNo);
  /// Queues a press or release on `o`'s collider and asks for a frame; false (with a note)
  /// when it is ignored.
  bool pressOn(engine::GameObject& o, std::string_view selText, bool press, int lineNo);
  void list(engine::GameObject& o, int depth) const;
  /// Queues a pointer or key event on the engine, unless the backend shows something over the
  /// game that takes it (the window's stand-in ad card), as the player's own would be.
  void scripted(engine::InputEvent event);
  /// Asks for `frames` frames, then runs `then` (which may ask for more).
  void after(long frames, std::function<void()> then = {});

  RunLoop& loop_;
  engine::Engine& engine_;
  HostReport hostReport_;
  OutputGuard guard_;
  std::istream* in_ = nullptr;
  int lineNo_ = 0;
  int status_ = 0;
  bool done_ = false;
  long framesLeft_ = 0;
  std::function<void()> then_;
};

/// Turns the escapes \\, \n, \r, \t and \xNN of a script argument into bytes.
std::string unescape(std::string_view text);

}  // namespace app
