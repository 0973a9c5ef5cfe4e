// The language table format: fields cut at "=", lines at line feeds (a CR before one belongs to
// the line end), a leading byte order mark skipped, nothing trimmed, and every faulty line left
// out and reported once with its number while the rest loads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/services/localization_table.h"

namespace {
using game::parseLanguageTable;

struct Entry {
  std::string key, zh, en;
};

struct TableCase {
  const char* name;
  std::string text;
  std::vector<Entry> entries;                       ///< exactly what both tables hold
  std::vector<std::pair<int, std::string>> faults;  ///< line and what is said about it
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TableCase& c, std::ostream* out) {
  *out << c.name;
}

class LanguageTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(LanguageTable, LoadsTheSoundLinesAndReportsEachFaultyLineOnce) {
  const TableCase& c = GetParam();
  game::LanguageTable t = parseLanguageTable(c.text);
  game::TextTable zh, en;
  for (const Entry& e : c.entries) {
    zh.emplace(e.key, e.zh);
    en.emplace(e.key, e.en);
  }
  EXPECT_EQ(t.zh, zh);
  EXPECT_EQ(t.en, en);
  std::vector<std::pair<int, std::string>> faults;
  for (const game::TableFault& f : t.faults) faults.emplace_back(f.line, f.what);
  EXPECT_EQ(faults, c.faults);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LanguageTable,
    ::testing::Values(
        TableCase{"ThreeFields", "start=开始=Start", {{"start", "开始", "Start"}}, {}},
        TableCase{"FieldsAfterTheThirdAreIgnored", "a=b=c=d", {{"a", "b", "c"}}, {}},
        // Editors on Windows end lines with CR LF: the pair is one line end.
        TableCase{"CrLfEndsALine",
                  "k1=一=one\r\nk2=二=two\r\nk3=三=three",
                  {{"k1", "一", "one"}, {"k2", "二", "two"}, {"k3", "三", "three"}},
                  {}},
        // A carriage return not followed by a line feed is part of the text.
        TableCase{"ALoneCarriageReturnStays",
                  "k1=一=o\rne\r\r\nk2=二=two\r",
                  {{"k1", "一", "o\rne\r"}, {"k2", "二", "two\r"}},
                  {}},
        // Notepad's "UTF-8" writes a byte order mark first; only there is it one.
        TableCase{"AByteOrderMarkIsNotPartOfTheFirstKey",
                  "\xEF\xBB\xBFtitle=标题=Title\r\n\xEF\xBB\xBFplay=开始=Play\r\n",
                  {{"title", "标题", "Title"}, {"\xEF\xBB\xBFplay", "开始", "Play"}},
                  {{3, "empty line"}}},
        TableCase{"AByteOrderMarkAlone", "\xEF\xBB\xBF", {}, {{1, "empty line"}}},
        TableCase{"ACarriageReturnAfterAFourthFieldIsIgnoredWithIt",
                  "k=中=en=x\r\nm=二=two",
                  {{"k", "中", "en"}, {"m", "二", "two"}},
                  {}},
        TableCase{"NothingIsTrimmed", " key = 中 = en ", {{" key ", " 中 ", " en "}}, {}},
        TableCase{"EmptyFieldsAreTexts", "=中=\nk==", {{"", "中", ""}, {"k", "", ""}}, {}},
        TableCase{"AShortLine",
                  "a=1=one\nb=2\nc=3=three",
                  {{"a", "1", "one"}, {"c", "3", "three"}},
                  {{2, "2 fields where key=Chinese=English needs 3"}}},
        TableCase{"ALineWithoutEqualsSigns",
                  "alone\nb=2=two",
                  {{"b", "2", "two"}},
                  {{1, "1 field where key=Chinese=English needs 3"}}},
        TableCase{"AnEmptyLine",
                  "a=1=one\n\nb=2=two",
                  {{"a", "1", "one"}, {"b", "2", "two"}},
                  {{2, "empty line"}}},
        TableCase{"ALineFeedAtTheEnd", "a=1=one\n", {{"a", "1", "one"}}, {{2, "empty line"}}},
        TableCase{"ACrLfAloneIsAnEmptyLine",
                  "a=1=one\r\n\r\nb=2=two",
                  {{"a", "1", "one"}, {"b", "2", "two"}},
                  {{2, "empty line"}}},
        TableCase{"ALoneCarriageReturnLineIsShortNotEmpty",
                  "a=1=one\n\r\nb=2=two\n\r",
                  {{"a", "1", "one"}, {"b", "2", "two"}},
                  {{2, "empty line"}, {4, "1 field where key=Chinese=English needs 3"}}},
        // The first line of a key wins; later ones are reported.
        TableCase{"ARepeatedKey",
                  "k=一=one\nk=二=two\nK=三=three\nk=四=four",
                  {{"k", "一", "one"}, {"K", "三", "three"}},
                  {{2, "key 'k' already on line 1"}, {4, "key 'k' already on line 1"}}},
        TableCase{"NoTextAtAll", "", {}, {{1, "empty line"}}},
        TableCase{"EveryFaultAtOnce",
                  "\nshort\nok=好=good\nok=又=again\n",
                  {{"ok", "好", "good"}},
                  {{1, "empty line"},
                   {2, "1 field where key=Chinese=English needs 3"},
                   {4, "key 'ok' already on line 3"},
                   {5, "empty line"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
