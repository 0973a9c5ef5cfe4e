// The engine log and the one ordered output stream every subsystem prints to.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Receives every output line as (channel, text), already escaped; the default prints
/// "[channel] text" to stdout.
using LineSink = std::function<void(std::string_view channel, std::string_view text)>;

/// An empty channel prints the text alone (the script runner's answers).
/// One place for diagnostics ("info", "warning", "error") and the tagged event lines of the other
/// subsystems ("host", "ads", "audio", "scene", "app", "script"). Main thread only.
class Log {
 public:
  static void info(std::string_view text) { line("info", text); }
  static void warning(std::string_view text) { line("warning", text); }
  static void error(std::string_view text) { line("error", text); }
  /// Prints one tagged line through the current sink. Every line stays one line: in the channel
  /// and the text, LF, CR and TAB print as `\n`, `\r`, `\t`, other control bytes, DEL and bytes
  /// outside well-formed UTF-8 as `\xNN`; backslashes and valid UTF-8 pass unchanged. A line with
  /// nothing to escape reaches the sink as the caller's own view, uncopied.
  static void line(std::string_view channel, std::string_view text);
  /// Replaces the sink; returns the previous one so a caller can restore it.
  static LineSink setSink(LineSink sink);
};

/// Restores the previous sink when it goes out of scope (tests capture output with it).
class ScopedLogSink {
 public:
  explicit ScopedLogSink(LineSink sink) : previous_(Log::setSink(std::move(sink))) {}
  ~ScopedLogSink() { Log::setSink(std::move(previous_)); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  LineSink previous_;
};

}  // namespace engine
