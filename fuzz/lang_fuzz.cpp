// Fuzzes the language table parser: any text must parse without a crash, and what it loads must
// agree with the format (both tables hold the same keys, every fault names a real line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "game/services/localization_table.h"

namespace {

using fuzzing::check;

size_t countLines(std::string_view text) {
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LanguageTable table = game::parseLanguageTable(text);

  const size_t lines = countLines(text);
  check(table.zh.size() == table.en.size());
  // Every line either loads one key or is one fault.
  check(table.zh.size() + table.faults.size() == lines);
  int previous = 0;
  for (const game::TableFault& f : table.faults) {
    check(f.line > previous && static_cast<size_t>(f.line) <= lines);
    check(!f.what.empty());
    previous = f.line;
  }
  for (auto zh = table.zh.begin(), en = table.en.begin(); zh != table.zh.end(); ++zh, ++en) {
    check(zh->first == en->first);
    // Keys and texts are pieces of a line: none holds a line feed or an equals sign.
    for (std::string_view piece :
         {std::string_view(zh->first), std::string_view(zh->second), std::string_view(en->second)})
      check(piece.find('\n') == std::string_view::npos &&
            piece.find('=') == std::string_view::npos);
  }
  return 0;
}
