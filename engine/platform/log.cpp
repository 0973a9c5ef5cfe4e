// Log lines go to one sink so that the order of output is the order things happened.
#include "engine/platform/log.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {
namespace {

void printToStdout(std::string_view channel, std::string_view text) {
  if (!channel.empty()) {
    std::fwrite("[", 1, 1, stdout);
    std::fwrite(channel.data(), 1, channel.size(), stdout);
    std::fwrite("] ", 1, 2, stdout);
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fwrite("\n", 1, 1, stdout);
  std::fflush(stdout);
}

LineSink& currentSink() {
  static LineSink sink = printToStdout;
  return sink;
}

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when the byte there does not
// start one (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  std::size_t length = 0;
  unsigned char low = 0x80;  // range of the second byte; later ones are always 0x80..0xBF
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // below U+0800 is overlong
    if (lead == 0xED) high = 0x9F;  // U+D800..U+DFFF are surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // below U+10000 is overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (s.size() - i < length) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  }
  return length;
}

// Length of the UTF-8 sequence at s[i] when it passes unchanged, or 0 when its bytes print
// escaped: broken UTF-8, and the code points that end a line for readers splitting lines the
// Unicode way or that act on a terminal as the C0 controls do: the C1 controls U+0080..U+009F
// (C2 80..C2 9F, U+0085 "next line" among them), U+2028 and U+2029 (E2 80 A8, E2 80 A9).
std::size_t passingLength(std::string_view s, std::size_t i) {
  const std::size_t length = utf8Length(s, i);
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (length == 2 && at(0) == 0xC2 && at(1) <= 0x9F) return 0;
  if (length == 3 && at(0) == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9)) return 0;
  return length;
}

// Printable ASCII, which always passes unchanged.
bool plainAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

// Index of the first byte that needs escaping, or s.size() when none does.
std::size_t firstToEscape(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (plainAscii(byte)) {
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0x80 ? passingLength(s, i) : 0;
    if (length == 0) return i;
    i += length;
  }
  return s.size();
}

// The text with control bytes, Unicode line ends and bytes outside well-formed UTF-8 written as
// escapes, byte by byte, so that what came from outside (the host, the command line, a script)
// can neither break the line nor forge another. Backslashes stay as they are. Returns `s` itself
// when there is nothing to escape.
std::string_view printable(std::string_view s, std::string& storage) {
  std::size_t i = firstToEscape(s);
  if (i == s.size()) return s;
  static constexpr char kHex[] = "0123456789ABCDEF";
  storage.reserve(s.size() + 8);
  storage.assign(s.data(), i);
  while (i < s.size()) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (plainAscii(byte)) {
      storage += s[i++];
      continue;
    }
    if (byte >= 0x80) {
      if (const std::size_t length = passingLength(s, i); length > 0) {
        storage.append(s.data() + i, length);
        i += length;
        continue;
      }
    }
    if (byte == '\n') {
      storage += "\\n";
    } else if (byte == '\r') {
      storage += "\\r";
    } else if (byte == '\t') {
      storage += "\\t";
    } else {
      storage += "\\x";
      storage += kHex[byte >> 4];
      storage += kHex[byte & 0xF];
    }
    ++i;
  }
  return storage;
}

}  // namespace

void Log::line(std::string_view channel, std::string_view text) {
  LineSink& sink = currentSink();
  if (!sink) return;
  std::string channelStorage;
  std::string textStorage;
  sink(printable(channel, channelStorage), printable(text, textStorage));
}

std::string Log::escaped(std::string_view text) {
  std::string storage;
  return std::string(printable(text, storage));
}

LineSink Log::setSink(LineSink sink) {
  LineSink previous = std::move(currentSink());
  currentSink() = sink ? std::move(sink) : LineSink(printToStdout);
  return previous;
}

}  // namespace engine
