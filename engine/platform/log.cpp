// Log lines go to one sink so that the order of output is the order things happened.
#include "engine/platform/log.h"

#include <cstdio>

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

}  // namespace

void Log::line(std::string_view channel, std::string_view text) {
  LineSink& sink = currentSink();
  if (sink) sink(channel, text);
}

LineSink Log::setSink(LineSink sink) {
  LineSink previous = std::move(currentSink());
  currentSink() = sink ? std::move(sink) : LineSink(printToStdout);
  return previous;
}

}  // namespace engine
