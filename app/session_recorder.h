// The session recorder: a run's input written as a script that replays it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace app {

struct Options;

/// Watches the engine's input as frames resolve it and writes it, line by line (each flushed at
/// once, so a crash keeps what came before), as commands of the script language. Run with
/// `fridgefill --headless --script FILE` and the same seed and options, from the same save, the
/// script gives the same saved state and the same log.
///
/// Frames: every frame-running command (`tap`, `down`, `up`, `click`, `call`) stands for the
/// frame it ran in, `frames N` for the frames between in which none was written; `key`,
/// `touch` and `host` are written before the frame they reach. A pointer-0 press released at
/// the same point in the very next frame is a `tap`; other pointer input is written by what it
/// reached (`down`/`up` a collider's object, `click` a button).
class SessionRecorder final : public engine::InputObserver {
 public:
  /// Attaches to `engine` and writes `header` (comment lines) to `out`. Destroy it before the
  /// engine (it finishes the recording then, if nobody did).
  SessionRecorder(engine::Engine& engine, std::ostream& out,
                  const std::vector<std::string>& header);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void resolved(const engine::InputEvent& event, const engine::InputOutcome& outcome) override;
  void frameDone() override;
  /// A host report that came from outside the game (it reaches the game at the next frame).
  void hostReport(const std::string& method, const std::string& argument);
  /// The session is over: the frames since the last command, then `quit`. Detaches from the
  /// engine; later calls do nothing.
  void finish();

  /// One command for the script, with comment lines before it; an empty command writes only
  /// the comments.
  struct Command {
    std::string text;
    int frames = 0;  ///< frames the command runs in a replay (0, 1, or 2 for a tap)
    std::vector<std::string> notes;
  };

 private:
  /// A pointer-0 press that may turn out to be half of a tap.
  struct PendingPress {
    float x = 0, y = 0;
    long frame = 0;
    Command asPress;                 ///< what it is written as when it is no tap
    bool frameEnded = false;         ///< its frame is over: it waits for the release
    std::optional<Command> release;  ///< the release at the same point in the next frame
  };

  Command encode(const engine::InputEvent& event, const engine::InputOutcome& outcome) const;
  /// Writes `command` for live frame `frame` (1 = the first frame of the session).
  void write(const Command& command, long frame);
  /// Writes `frames N` up to the frame before `frame`.
  void catchUp(long frame);
  /// Writes the pending press as it is (no tap), with its release if one came.
  void settlePress();
  void line(const std::string& text);
  long liveFrame() const { return engine_.frameCount() - base_; }

  engine::Engine& engine_;
  std::ostream& out_;
  long base_ = 0;     ///< the engine's frame count when recording began
  long written_ = 0;  ///< live frames the written commands account for
  std::optional<PendingPress> press_;
  bool finished_ = false;
  bool writeFailed_ = false;
};

/// Escapes `text` as script arguments read it back (`unescape`): backslashes, control bytes
/// and blanks at either end, which the runner would trim.
std::string escapeArgument(const std::string& text);

/// The recording's header: what it is, the command line that replays it (`file` as the script,
/// `seed` as the seed, every option of `options` that changes the run) and the save it starts
/// from. Values are quoted so that a shell gives each back exactly (bash's `$'...'` for control
/// bytes and bytes outside UTF-8): no line holds a raw LF or CR, whatever the options hold.
std::vector<std::string> recordingHeader(const Options& options, uint64_t seed,
                                         const std::string& file);

}  // namespace app
