// Questions asked of captured output lines.
#include "tests/support/line_log.h"

namespace testing_support {

int LineLog::count(std::string_view line) const {
  int n = 0;
  // Each whole-line match, channel tag included, adds 1 because the bool converts to int.
  for (const auto& l : lines) n += l == line;
  return n;
}

std::string LineLog::value(std::string_view prefix) const {
  // The separator is part of the match: "score" finds "score = 12" and returns "12", but skips
  // "scores = 3" and "[info] score = 12".
  const std::string p = std::string(prefix) + " = ";
  for (const auto& l : lines)
    if (l.starts_with(p)) return l.substr(p.size());
  return "<missing>";
}

int LineLog::indexOf(std::string_view line, int from) const {
  // A negative `from` wraps to a huge index, so the result is -1, as when it is past the end.
  for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> LineLog::linesWith(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

std::string LineLog::joined() const {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

std::string formatLine(std::string_view channel, std::string_view text) {
  std::string line;
  // An empty channel gets no brackets; "info" with "ready" gives "[info] ready".
  if (!channel.empty()) {
    line += '[';
    line += channel;
    line += "] ";
  }
  line += text;
  return line;
}

}  // namespace testing_support
