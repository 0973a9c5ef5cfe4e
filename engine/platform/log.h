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
  /// Prints one tagged line through the current sink, the channel and the text each as escaped()
  /// gives it, so every line stays one line. A line with nothing to escape reaches the sink as the
  /// caller's own view, uncopied.
  static void line(std::string_view channel, std::string_view text);
  /// The text as a line prints it: LF, CR and TAB as `\n`, `\r`, `\t`; other control bytes, DEL,
  /// bytes outside well-formed UTF-8, and each byte of the C1 controls U+0080..U+009F (U+0085,
  /// next line, among them) and of U+2028 and U+2029 (line and paragraph separators) as `\xNN`.
  /// Backslashes and other valid UTF-8 pass unchanged, so a reader splitting lines the Unicode way
  /// finds no line end in it either. For messages that go elsewhere (stderr) with outside text in.
  static std::string escaped(std::string_view text);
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
