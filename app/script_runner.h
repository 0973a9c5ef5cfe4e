// The script runner: one command a line, driving the engine frame by frame.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/run_loop.h"
#include "app/selectors.h"
#include "engine/core/engine.h"

namespace app {

class ScriptRunner;

/// The commands of the script language, in the order of the command table.
enum class CommandId {
  Press,
  Down,
  Up,
  Click,
  Tap,
  Key,
  Touch,
  Frames,
  Wait,
  Call,
  Host,
  Get,
  Set,
  Pref,
  Setpref,
  Echo,
  Active,
  Text,
  Scene,
  Timescale,
  Load,
  Ls,
  Screenshot,
  Quit,
};

/// The frames of a command that takes as many as its argument says (`frames N`, `wait S`).
inline constexpr int kFramesFromArgument = -1;

/// One command of the script language. The table of them drives the runner, the commands the
/// session recorder writes and the command list of `--help`.
struct CommandRow {
  CommandId id;
  std::string_view name;       ///< the first word of its line
  std::string_view arguments;  ///< what follows it ("SEL", "X Y"); "" for none
  /// Frames it runs (0 for a question, or input that reaches the next frame), when it is not
  /// ignored; kFramesFromArgument.
  int frames;
  std::string_view help;  ///< what it does, as `--help` lists it
  bool recorded;          ///< the session recorder writes it
  /// Runs the command: `rest` is the line after the command's word.
  bool (ScriptRunner::*run)(const CommandRow& self, std::string_view rest, int lineNo);
};

/// Every command of the script language.
std::span<const CommandRow> commandTable();
/// The row of `id`.
const CommandRow& command(CommandId id);
/// The command a line starting with `name` runs, or null.
const CommandRow* findCommand(std::string_view name);
/// The command list of `--help`: each command with its arguments and what it does.
void printCommands(std::ostream& out);

/// The names `key NAME down|up` takes.
std::string_view keyName(engine::Key key);
std::optional<engine::Key> keyNamed(std::string_view name);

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
  /// Takes `in` as the script to run without running it: a platform whose frames are called
  /// from outside drives the runner through `next` and reads `status` once it is done.
  void start(std::istream& in);
  /// Runs one frame of the loop (tests drive frames between scripts with it).
  void runFrame() { loop_.frame(); }
  /// Resolves a selector, or returns an empty selection and sets `error`.
  Selection select(std::string_view selector, std::string& error) const;

  Step next(RunLoop& loop) override;
  int status() const { return status_; }

 private:
  friend std::span<const CommandRow> commandTable();
  static const CommandRow kCommands[];

  // The commands' handlers (rows of kCommands).
  bool pressCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool clickCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool tapCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool keyCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool touchCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool framesCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool waitCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool callCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool hostCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool getCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool setCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool prefCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool setprefCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool echoCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool activeCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool textCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool sceneCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool timescaleCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool loadCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool lsCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool screenshotCommand(const CommandRow& self, std::string_view rest, int lineNo);
  bool quitCommand(const CommandRow& self, std::string_view rest, int lineNo);

  /// Runs one command line (numbered `lineNo`). Returns false after an error (printed).
  bool execute(std::string_view line, int lineNo);
  bool fail(int lineNo, const std::string& reason);
  void note(int lineNo, const std::string& text);
  bool getField(std::string_view sel, std::string_view field, int lineNo);
  bool setField(std::string_view sel, std::string_view field, std::string_view value, int lineNo);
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
