// The language table parser; pure, so the fuzz target runs it on its own.
#include "game/services/localization_table.h"

namespace game {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The fields of one line, cut at every "="; an empty line is one empty field.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t eq = line.find('=', start);
    if (eq == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, eq - start));
    start = eq + 1;
  }
}

}  // namespace

LanguageTable parseLanguageTable(std::string_view text) {
  // Editors that save "UTF-8 with BOM" put one before the first key.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  LanguageTable table;
  std::map<std::string, int, std::less<>> firstLine;
  int lineNo = 0;
  size_t start = 0;
  bool more = true;
  while (more) {
    size_t lf = text.find('\n', start);
    more = lf != std::string_view::npos;
    std::string_view line = more ? text.substr(start, lf - start) : text.substr(start);
    start = more ? lf + 1 : text.size();
    // CR LF is one line end; a CR anywhere else is the text's own.
    if (more && line.ends_with('\r')) line.remove_suffix(1);
    ++lineNo;

    if (line.empty()) {
      table.faults.push_back({lineNo, "empty line"});
      continue;
    }
    std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() < 3) {
      table.faults.push_back({lineNo, std::to_string(fields.size()) +
                                          (fields.size() == 1 ? " field" : " fields") +
                                          " where key=Chinese=English needs 3"});
      continue;
    }
    if (auto seen = firstLine.find(fields[0]); seen != firstLine.end()) {
      table.faults.push_back({lineNo, "key '" + std::string(fields[0]) + "' already on line " +
                                          std::to_string(seen->second)});
      continue;
    }
    std::string key(fields[0]);
    firstLine.emplace(key, lineNo);
    table.zh.emplace(key, fields[1]);
    table.en.emplace(std::move(key), fields[2]);
  }
  return table;
}

}  // namespace game
