// Output lines captured from the engine log, and the questions tests ask of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"

namespace testing_support {

/// Output lines as printed: "[info] TEXT", "[host] METHOD", or a plain answer.
struct LineLog {
  std::vector<std::string> lines;

  /// True when some line equals `line`.
  bool has(std::string_view line) const { return indexOf(line) >= 0; }
  /// Number of lines equal to `line`.
  int count(std::string_view line) const;
  /// The value printed after "PREFIX = " (first match), or "<missing>".
  std::string value(std::string_view prefix) const;
  /// Index of the first line equal to `line` at or after `from`, or -1.
  int indexOf(std::string_view line, int from = 0) const;
  /// Lines starting with `prefix` ("[audio]", "[error]").
  std::vector<std::string> linesWith(std::string_view prefix) const;
  /// All lines joined with newlines (for failure messages).
  std::string joined() const;
};

/// The printed form of one log line.
std::string formatLine(std::string_view channel, std::string_view text);

/// Captures every output line into `lines` while it lives (declare it before the engine).
class CapturedLog : public LineLog {
 public:
  CapturedLog()
      : sink_([this](std::string_view ch, std::string_view text) {
          lines.push_back(formatLine(ch, text));
        }) {}

 private:
  engine::ScopedLogSink sink_;
};

}  // namespace testing_support
