// The language table format: "key=Chinese=English" lines, read into two key → text tables.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Key → text of one language; keys compare exactly.
using TextTable = std::map<std::string, std::string, std::less<>>;

/// A line of the table that could not be used.
struct TableFault {
  int line = 0;      ///< 1-based line number
  std::string what;  ///< what is wrong with it
};

/// The two tables read from a language resource, and every line that was left out.
struct LanguageTable {
  TextTable zh;  ///< key → Chinese text
  TextTable en;  ///< key → English text
  std::vector<TableFault> faults;
};

/// Reads a language table. A UTF-8 byte order mark at the start is skipped; the rest is cut at
/// every line feed (each piece is a line, empty ones included; a carriage return just before the
/// line feed belongs to the line end, so CRLF files read as LF ones) and each line at every "=":
/// key, Chinese text, English text; later fields are ignored and nothing else is trimmed, so any
/// other carriage return stays in its field. A line with fewer than three fields, an empty line
/// and a line repeating an earlier key are left out and listed as faults, one per line; the rest
/// is loaded. Never throws on any input.
LanguageTable parseLanguageTable(std::string_view text);

}  // namespace game
