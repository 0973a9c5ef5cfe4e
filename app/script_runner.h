// The script runner: one command a line, driving the engine frame by frame.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/platform/backend.h"

namespace app {

/// What a selector picked: an object, and the component it named (if any).
struct Selection {
  engine::GameObject* object = nullptr;
  engine::Component* component = nullptr;
};

/// Runs scripts against an engine and a backend. Output goes through the engine log sink, so it
/// interleaves with the game's own lines in the order things happen.
class ScriptRunner {
 public:
  /// `hostReport` delivers `host METHOD ARG` commands (the host bridge decides the target).
  using HostReport = std::function<void(const std::string& method, const std::string& arg)>;
  ScriptRunner(engine::Engine& engine, engine::Backend& backend, HostReport hostReport);

  /// Runs every command of `in`. Returns 0, or 2 after a script error.
  int run(std::istream& in);
  /// Runs one command line (numbered `lineNo` in messages). Returns false after an error (the
  /// error line has been printed) and sets `stop` for `quit`.
  bool execute(std::string_view line, int lineNo, bool& stop);
  /// Runs one frame of the backend's length (polls input, presents).
  void runFrame();
  /// Resolves a selector, or returns an empty selection and sets `error`.
  Selection select(std::string_view selector, std::string& error) const;

 private:
  bool fail(int lineNo, const std::string& reason);
  void note(int lineNo, const std::string& text);
  bool getCommand(std::string_view sel, std::string_view field, int lineNo);
  bool setCommand(std::string_view sel, std::string_view field, std::string_view value, int lineNo);
  void list(engine::GameObject& o, int depth) const;

  engine::Engine& engine_;
  engine::Backend& backend_;
  HostReport hostReport_;
};

/// Turns the escapes \\, \n, \r, \t and \xNN of a script argument into bytes.
std::string unescape(std::string_view text);

}  // namespace app
