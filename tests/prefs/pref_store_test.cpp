// Checks that the player's preferences load, save, survive damaged files and unwritable folders.
#include "ports/prefs_sqlite/sqlite_pref_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/log.h"
#include "tests/support/pref_entries.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePrefStore;

// A private folder per test, removed afterwards even if a test left it read-only.
class TempDir {
 public:
  // mkdtemp replaces the X's inside the buffer it is given, hence the writable local string. If it
  // fails, path_ stays empty and the destructor leaves the disk alone.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ff_prefs_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    // Without this check a failed constructor would send an empty path into the walk and the
    // removal below.
    if (path_.empty()) return;
    std::error_code ec;
    // Deleting an entry needs write permission on the folder that holds it. The loop body runs
    // before the iterator steps down into the entry, so a locked folder is opened up before its
    // contents are visited. The error_code overloads keep a failure from throwing out of the
    // destructor.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec)) {
      if (entry.is_directory(ec)) fs::permissions(entry.path(), fs::perms::owner_all, ec);
    }
    fs::remove_all(path_, ec);
  }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // folder under the other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Joins the name to the folder and creates nothing, so a test can also ask for paths that are
  // not there.
  std::string file(std::string_view name) const { return (fs::path(path_) / name).string(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Collects the log lines a store prints while it is alive.
struct LogCapture {
  std::vector<std::string> errors;
  std::vector<std::string> lines;
  // The lambda keeps a pointer to this object, so a LogCapture has to stay where it was built. The
  // sink is declared after both vectors: they exist before a line can arrive, and the sink is
  // destroyed before they are.
  engine::ScopedLogSink sink{[this](std::string_view channel, std::string_view text) {
    lines.push_back("[" + std::string(channel) + "] " + std::string(text));
    // Error texts are kept a second time without the channel prefix, so tests can count them and
    // search them for a path.
    if (channel == "error") errors.emplace_back(text);
  }};
};

// Returns the raw bytes, zero bytes and line ends included. A file that cannot be opened gives an
// empty string, which is why callers assert that their original is not empty before comparing
// against it.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream closes when the function returns, so the bytes can
// be read or opened by the next statement of the caller.
void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs one query straight through SQLite and returns the first column of the first row.
std::string queryText(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string result = "<open failed>";
  // SQLITE_OPEN_CREATE is left out on purpose of the check: an absent file gives "<open failed>"
  // instead of a new empty database that would pass an integrity check.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    result = "<query failed>";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
      // result first. An SQL NULL becomes an empty string, which differs from both failure
      // markers.
      result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    // The statement has to go before the connection, since sqlite3_close refuses to close one with
    // statements still open. Finalizing a null statement does nothing, which covers a failed
    // prepare.
    sqlite3_finalize(stmt);
  }
  // Runs after a failed open too, because sqlite3_open_v2 usually hands out a handle even then,
  // and closing a null one does nothing.
  sqlite3_close(db);
  return result;
}

// Bytes that no SQLite version accepts as a database header.
std::string garbage(std::size_t size, unsigned seed) {
  // The bytes depend on the size and seed alone, so a failing case repeats exactly. With the
  // 13-character prefix added at the end, garbage(3000, 1) is 3013 bytes long.
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Takes bits 16 to 23 of the state, because the low bits of such a generator repeat after very
    // few steps. The unsigned multiplication above wraps around, which is well defined.
    bytes[i] = static_cast<char>(seed >> 16);
  }
  // An SQLite file starts with the text "SQLite format 3", so this prefix rules out a valid header
  // whatever the seed produces.
  return "not a fridge " + bytes;
}

// ---------------------------------------------------------------------------------------------
// Values and keys round-trip

using Entry = testing_support::PrefEntry;
using testing_support::expectEntry;
using testing_support::writeEntry;

// Covers both ends of int, an empty key, an empty string value, quotes, SQL text, 10000-byte
// strings and bytes that are not valid UTF-8. Keys must stay distinct, because the round-trip test
// expects as many table rows as there are entries.
std::vector<Entry> oddEntries() {
  return {
      {"coins", 250},
      {"zero", 0},
      {"lowest", INT_MIN},
      {"highest", INT_MAX},
      {"Coins", -7},  // Keys are case-sensitive: this is not "coins".
      {"name", std::string("Mia")},
      {"blank value", std::string()},
      {"", 11},
      {"it's \"quoted\"", std::string("she said 'hi' and \"bye\"")},
      {"'; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
      {std::string(10000, 'k'), std::string(10000, 'v')},
      {std::string("\xff\xfe\xc0\x80 latin1 \xe9"), std::string("\x80\x81\xfe\xff")},
      {"level 3 \xF0\x9F\xA7\x8A", std::string("fridge \xE2\x9D\x84")},
  };
}

TEST(PrefStoreRoundTrip, EveryKindOfKeyAndValueSurvivesReopen) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  const std::vector<Entry> entries = oddEntries();
  LogCapture log;
  {
    SqlitePrefStore store(path);
    ASSERT_TRUE(store.writable());
    EXPECT_EQ(store.path(), path);
    for (const Entry& entry : entries) writeEntry(store, entry);
    for (const Entry& entry : entries) expectEntry(store, entry);
  }
  {
    SqlitePrefStore reopened(path);
    EXPECT_TRUE(reopened.writable());
    EXPECT_TRUE(reopened.movedAsidePath().empty());
    for (const Entry& entry : entries) expectEntry(reopened, entry);
    EXPECT_FALSE(reopened.hasKey("COINS"));
  }
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  // Keys are data, not SQL: the table is intact and holds exactly one row per key.
  EXPECT_EQ(queryText(path, "SELECT count(*) FROM prefs"), std::to_string(entries.size()));
  EXPECT_EQ(queryText(path, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
}

// Two keys change type, one in each direction, and the value of the old type must not be readable
// afterwards, neither at once nor after reopening.
TEST(PrefStoreRoundTrip, LatestWriteWinsEvenWhenTheTypeChanges) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    SqlitePrefStore store(path);
    store.setInt("music", 1);
    store.setString("music", "off");
    store.setString("volume", "loud");
    store.setInt("volume", 80);
    store.setInt("best", 10);
    store.setInt("best", 12);
    EXPECT_EQ(store.getString("music"), "off");
    EXPECT_EQ(store.getInt("music", -1), -1);
    EXPECT_EQ(store.getInt("volume"), 80);
  }
  SqlitePrefStore reopened(path);
  EXPECT_EQ(reopened.getString("music"), "off");
  EXPECT_EQ(reopened.getInt("music", -1), -1);
  EXPECT_EQ(reopened.getInt("volume"), 80);
  EXPECT_EQ(reopened.getString("volume", "none"), "none");
  EXPECT_EQ(reopened.getInt("best"), 12);
  // Six writes went to three keys, so three rows show that a later write replaced the row rather
  // than adding one.
  EXPECT_EQ(queryText(path, "SELECT count(*) FROM prefs"), "3");
}

// Uses a store with an empty path, so no file is involved. Numbers are turned into text so that
// int and string reads share one table of cases.
TEST(PrefStoreReads, AbsentOrOtherTypeGivesTheFallback) {
  SqlitePrefStore store("");
  store.setInt("coins", 5);
  store.setString("name", "Mia");
  struct Case {
    const char* what;
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      {"absent int", std::to_string(store.getInt("missing")), "0"},
      {"absent int, own fallback", std::to_string(store.getInt("missing", 42)), "42"},
      {"absent string", store.getString("missing"), ""},
      {"absent string, own fallback", store.getString("missing", "x"), "x"},
      {"string read as int", std::to_string(store.getInt("name")), "0"},
      {"string read as int, own fallback", std::to_string(store.getInt("name", 9)), "9"},
      {"int read as string", store.getString("coins"), ""},
      {"int read as string, own fallback", store.getString("coins", "none"), "none"},
      {"other case", std::to_string(store.getInt("COINS", -1)), "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(store.hasKey("coins"));
  EXPECT_TRUE(store.hasKey("name"));
  EXPECT_FALSE(store.hasKey("missing"));
  EXPECT_FALSE(store.hasKey("Coins"));
  // An empty key is an ordinary key, as the round-trip entries show, so it must be absent until
  // something writes it.
  EXPECT_FALSE(store.hasKey(""));
}

// With no path, writable() is false from the start, yet this counts as no failure: the test wants
// no log line on any channel. The second store shows that values belong to one instance and are
// not shared between stores.
TEST(PrefStoreMemoryOnly, EmptyPathKeepsValuesQuietlyForOneSession) {
  LogCapture log;
  {
    SqlitePrefStore store("");
    EXPECT_EQ(store.path(), "");
    EXPECT_FALSE(store.writable());
    store.setInt("coins", 3);
    store.setString("name", "Mia");
    EXPECT_EQ(store.getInt("coins"), 3);
    EXPECT_EQ(store.getString("name"), "Mia");
  }
  SqlitePrefStore next("");
  EXPECT_FALSE(next.hasKey("coins"));
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// ---------------------------------------------------------------------------------------------
// Damaged files

// Builds a real preference file, then cuts it short the way an interrupted copy would.
std::string truncatedDatabase(const std::string& scratchPath) {
  {
    // The inner block ends the store before the file is read. Its 300 values of 200 bytes come to
    // 60000 bytes, so the file spans many pages and half of it cannot hold them all.
    SqlitePrefStore store(scratchPath);
    for (int i = 0; i < 300; ++i)
      store.setString("level " + std::to_string(i), std::string(200, 'x'));
  }
  std::string bytes = readFile(scratchPath);
  // The first half still begins with a valid SQLite signature, so this case gets past a check that
  // garbage fails at once.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// A valid SQLite file whose prefs table has some other program's layout.
std::string foreignDatabase(const std::string& scratchPath) {
  // sqlite3_open creates the file when it is absent. The table has the name the store uses but
  // none of its columns, so the damage lies in the layout and not in the bytes.
  sqlite3* db = nullptr;
  sqlite3_open(scratchPath.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x');", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  return readFile(scratchPath);
}

// A real preference file whose header names a schema format this SQLite does not know (the
// format number at byte 44 past the 4 there are): SQLite refuses it as an "unsupported file
// format", which is no trouble of the folder.
std::string unknownFormatDatabase(const std::string& scratchPath) {
  {
    SqlitePrefStore store(scratchPath);
    store.setInt("level 0", 1);
  }
  std::string bytes = readFile(scratchPath);
  if (bytes.size() >= 48) bytes.replace(44, 4, std::string("\0\0\0\x73", 4));
  return bytes;
}

// A real preference file whose key index is another file's: every page is sound on its own, but
// the index no longer finds the table's rows, so a write would update the wrong entry.
std::string indexOutOfStepDatabase(const std::string& scratchPath) {
  const std::string other = scratchPath + "-other";
  for (const auto& [file, prefix] :
       {std::pair{scratchPath, "level "}, std::pair{other, "stage "}}) {
    SqlitePrefStore store(file);
    for (int i = 0; i < 5; ++i) store.setInt(prefix + std::to_string(i), i);
  }
  // The table is on page 2, its key index on page 3 (4096 bytes each).
  std::string bytes = readFile(scratchPath);
  const std::string index = readFile(other);
  constexpr size_t kPage = 4096;
  if (bytes.size() == 3 * kPage && index.size() == 3 * kPage)
    bytes.replace(2 * kPage, kPage, index, 2 * kPage, kPage);
  return bytes;
}

// makeBytes is a plain function pointer, so a lambda used here must capture nothing. The garbage
// cases ignore the scratch path; the other two build a real database there.
struct DamageCase {
  const char* name;
  std::string (*makeBytes)(const std::string& scratchPath);
  bool withLog;  // Also leave a write-ahead log file next to it.
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) {
  *out << damage.name;
}

class PrefStoreDamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefStoreDamagedFile, IsMovedAsideIntactAndTheStoreStartsEmpty) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  // The bytes are built under another name and then copied, so SQLite leaves no side files next to
  // the path under test.
  const std::string original = GetParam().makeBytes(dir.file("scratch.db"));
  ASSERT_FALSE(original.empty());
  writeFile(path, original);
  const std::string logBytes = garbage(5000, 7);
  // SQLite ties a "-wal" file to the database by name. Left in place, the old log would sit beside
  // the fresh file, so it has to move along with the damaged one.
  if (GetParam().withLog) writeFile(path + "-wal", logBytes);

  const std::string aside = path + ".corrupt-1";
  {
    // The capture comes before the store because the line is expected during construction. One
    // error must name both the original path and the new one, so that a player's data can be found
    // again.
    LogCapture log;
    SqlitePrefStore store(path);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(aside), std::string::npos) << log.errors[0];
    EXPECT_EQ(store.movedAsidePath(), aside);
    EXPECT_FALSE(store.hasKey("level 0"));
    EXPECT_TRUE(store.writable());
    store.setInt("coins", 9);
    // Writing to the fresh file must not add to the one error already reported.
    EXPECT_EQ(log.errors.size(), 1u);
  }
  // Compared after the store has ended, so anything it did to the moved file while open or closing
  // would show as well.
  EXPECT_EQ(readFile(aside), original);
  if (GetParam().withLog) {
    EXPECT_EQ(readFile(aside + "-wal"), logBytes);
  }

  // The fresh file at the original path is a working store.
  LogCapture log;
  SqlitePrefStore reopened(path);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(reopened.getInt("coins"), 9);
  EXPECT_EQ(reopened.movedAsidePath(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefStoreDamagedFile,
    ::testing::Values(
        DamageCase{"Garbage", [](const std::string&) { return garbage(3000, 1); }, false},
        DamageCase{"GarbageWithLog", [](const std::string&) { return garbage(3000, 2); }, true},
        DamageCase{"TruncatedDatabase", truncatedDatabase, false},
        DamageCase{"OtherProgramsDatabase", foreignDatabase, false},
        DamageCase{"UnknownSchemaFormat", unknownFormatDatabase, false},
        DamageCase{"IndexOutOfStepWithItsTable", indexOutOfStepDatabase, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The number in the name goes up until it is free: 1 is taken by an unrelated file, so the first
// damaged file gets 2 and the next one 3. Nothing already there may be overwritten.
TEST(PrefStoreDamagedFileNames, EachDamagedFileKeepsItsOwnCopy) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  const std::string first = garbage(2000, 11);
  const std::string second = garbage(2500, 12);
  // An unrelated file already holds the first name; it must not be touched either.
  writeFile(path + ".corrupt-1", "keep me");

  writeFile(path, first);
  {
    LogCapture log;
    SqlitePrefStore store(path);
    EXPECT_EQ(store.movedAsidePath(), path + ".corrupt-2");
    EXPECT_EQ(log.errors.size(), 1u);
  }
  // Overwrites the working file that the first store left at the path, so the same path is damaged
  // a second time.
  writeFile(path, second);
  {
    LogCapture log;
    SqlitePrefStore store(path);
    EXPECT_EQ(store.movedAsidePath(), path + ".corrupt-3");
    EXPECT_EQ(log.errors.size(), 1u);
  }
  EXPECT_EQ(readFile(path + ".corrupt-1"), "keep me");
  EXPECT_EQ(readFile(path + ".corrupt-2"), first);
  EXPECT_EQ(readFile(path + ".corrupt-3"), second);
}

// ---------------------------------------------------------------------------------------------
// A prefs table of another shape

// The table exactly as the store creates it.
constexpr const char* kOwnTable =
    "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
    "svalue BLOB);";

// Creates the file if needed and runs several statements in one go. A failed ASSERT leaves only
// this helper, and the calling test goes on with its next line.
void runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message is copied before sqlite3_free releases it, and the connection is closed before the
  // result is asserted, so a failure does not leave the file open.
  const std::string text = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// The SQL is a std::string rather than a literal because several cases are put together from
// kOwnTable and an extra index or trigger.
struct LayoutCase {
  const char* name;
  std::string sql;  // builds the file; the column names always match the store's
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as LayoutCase.
void PrintTo(const LayoutCase& layout, std::ostream* out) {
  *out << layout.name;
}

class PrefStoreForeignLayout : public ::testing::TestWithParam<LayoutCase> {};

// Each file is a readable database in which an object named prefs, in some letter case, would get
// in the way of the store's reads or writes. The test wants that noticed on opening, before the
// first save is refused or silently dropped.
TEST_P(PrefStoreForeignLayout, IsMovedAsideAndSavingWorks) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  runSql(path, GetParam().sql);
  // Read before the store opens the file, so that it can be compared byte for byte with the copy
  // moved aside.
  const std::string original = readFile(path);
  ASSERT_FALSE(original.empty());

  const std::string aside = path + ".corrupt-1";
  {
    LogCapture log;
    SqlitePrefStore store(path);
    ASSERT_EQ(log.errors.size(), 1u) << log.lines.size();
    EXPECT_NE(log.errors[0].find(aside), std::string::npos) << log.errors[0];
    EXPECT_EQ(store.movedAsidePath(), aside);
    // Several of the cases hold a row for "coins" with the value 3, and none of it may be taken
    // over.
    EXPECT_FALSE(store.hasKey("coins"));
    // The values 9 and 10 would both break the CHECK(ivalue < 5) case, and the second write to the
    // same key would set off the trigger that acts on updates only. Success therefore shows that
    // the fresh table is in use.
    store.setInt("coins", 9);
    store.setInt("coins", 10);  // an update as well as an insert
    store.setString("name", "Mia");
    EXPECT_TRUE(store.writable());
    EXPECT_EQ(store.getInt("coins"), 10);
    EXPECT_EQ(log.errors.size(), 1u) << log.errors.back();
  }
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing two whole database files.
  EXPECT_TRUE(readFile(aside) == original) << "the file moved aside is not the one found";

  LogCapture log;
  SqlitePrefStore reopened(path);
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  EXPECT_EQ(reopened.movedAsidePath(), "");
  EXPECT_EQ(reopened.getInt("coins"), 10);
  EXPECT_EQ(reopened.getString("name"), "Mia");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrefStoreForeignLayout,
    ::testing::Values(
        LayoutCase{"NoPrimaryKey",
                   "CREATE TABLE prefs(key BLOB NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
                   "svalue BLOB); INSERT INTO prefs VALUES('coins', 0, 3, NULL);"},
        LayoutCase{"KeyNotThePrimaryKey",
                   "CREATE TABLE prefs(id INTEGER PRIMARY KEY, key BLOB NOT NULL, kind INTEGER "
                   "NOT NULL, ivalue INTEGER, svalue BLOB);"},
        LayoutCase{"PrimaryKeyOverTwoColumns",
                   "CREATE TABLE prefs(key BLOB NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
                   "svalue BLOB, PRIMARY KEY(key, kind));"},
        LayoutCase{"View",
                   "CREATE TABLE saved(key BLOB, kind INTEGER, ivalue INTEGER, svalue BLOB); "
                   "INSERT INTO saved VALUES('coins', 0, 3, NULL); "
                   "CREATE VIEW prefs AS SELECT * FROM saved;"},
        LayoutCase{"ExtraNotNullColumn",
                   "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "ivalue INTEGER, svalue BLOB, owner TEXT NOT NULL);"},
        LayoutCase{"CheckConstraint",
                   "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "ivalue INTEGER, svalue BLOB, CHECK(ivalue < 5));"},
        LayoutCase{"UniqueIndexOnKind",
                   std::string(kOwnTable) + "CREATE UNIQUE INDEX one_per_kind ON prefs(kind);"},
        LayoutCase{"AbortingTrigger", std::string(kOwnTable) +
                                          "INSERT INTO prefs VALUES('coins', 0, 3, NULL); "
                                          "CREATE TRIGGER locked BEFORE INSERT ON prefs "
                                          "BEGIN SELECT RAISE(ABORT, 'locked'); END;"},
        LayoutCase{"TriggerOnUpdateOnly", std::string(kOwnTable) +
                                              "CREATE TRIGGER locked BEFORE UPDATE ON prefs "
                                              "BEGIN SELECT RAISE(FAIL, 'locked'); END;"},
        LayoutCase{"TriggerDroppingWrites", std::string(kOwnTable) +
                                                "CREATE TRIGGER dropped BEFORE INSERT ON prefs "
                                                "BEGIN SELECT RAISE(IGNORE); END;"},
        LayoutCase{"OtherCaseName", "CREATE TABLE Prefs(name TEXT);"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(PrefStoreOwnLayout, AFileOfTheStoresShapeOpensWithItsEntries) {
  // Written outside the store and still in the default rollback journal mode: the shape is all
  // that is checked, so the entries load and saving goes on in the same file.
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  // Keys are written as blob literals because SQLite does not treat a text value and a blob as
  // equal, even when their bytes match. In these rows kind 0 goes with a number in ivalue and kind
  // 1 with bytes in svalue.
  runSql(path, std::string(kOwnTable) +
                   "INSERT INTO prefs VALUES(x'636f696e73', 0, 3, NULL), "
                   "(x'6e616d65', 1, NULL, x'4d6961');");
  {
    LogCapture log;
    SqlitePrefStore store(path);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(store.movedAsidePath(), "");
    EXPECT_EQ(store.getInt("coins"), 3);
    EXPECT_EQ(store.getString("name"), "Mia");
    store.setInt("coins", 4);
    EXPECT_TRUE(store.writable());
  }
  // Together with the reopened value of 4, this shows that the write went into the file that was
  // found and not into a replacement.
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  LogCapture log;
  SqlitePrefStore reopened(path);
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  EXPECT_EQ(reopened.getInt("coins"), 4);
  EXPECT_EQ(reopened.getString("name"), "Mia");
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be written

// Runs `body` in a child process and returns its exit code (or 100 + signal when it crashed), so
// checks can change the process's user or limits without affecting the rest of the suite.
template <typename Body>
int runInChild(Body body) {
  const pid_t pid = fork();
  // _exit skips the destructors of the test's own objects, such as TempDir, which would otherwise
  // delete the parent's folder from the child. Objects local to body are still destroyed when it
  // returns.
  if (pid == 0) _exit(body());
  int status = 0;
  // A failed fork or wait gives -1, which no child can produce, since exit codes run from 0 to
  // 255.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by signal 11, for example, gives 111. The result codes of the bodies stay well
  // below 100, so the two ranges do not meet.
  if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit codes of the child that plays the game from an unwritable folder.
enum ReadOnlyResult : int {
  // The test's failure message spells out these numbers, so a change here has to be made there
  // too.
  kReadOnlyOk = 0,
  kCannotDropPrivileges = 2,
  kSavedValueLost = 3,
  kReadsWrong = 4,
  kClaimsWritable = 5,
  kNoError = 6,
  kTooManyErrors = 7,
};

// Runs in a child, because giving up root cannot be undone. It returns the code of the first check
// that fails, so a later code also means that the earlier checks passed.
int playFromUnwritableFolder(const std::string& path, bool hasSavedFile) {
  // The order is supplementary groups, then group, then user: once setuid has given up root, the
  // process may no longer change the other two.
  if (geteuid() == 0) {
    // Root ignores file modes, so the check runs as "nobody", who may read but not write here.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
      return kCannotDropPrivileges;
    }
    prctl(PR_SET_DUMPABLE, 1);  // Keeps /proc/self readable for the sanitizer runtime.
  }
  int errors = 0;
  engine::ScopedLogSink sink([&errors](std::string_view channel, std::string_view) {
    if (channel == "error") ++errors;
  });
  SqlitePrefStore store(path);
  // Makes 100 writes, none of which can reach the disk, so an error for each write would show up
  // clearly against the single one allowed. "last level" is overwritten every time and ends as
  // "level 49".
  for (int i = 0; i < 50; ++i) {
    store.setInt("level " + std::to_string(i), i * 10);
    store.setString("last level", "level " + std::to_string(i));
  }
  // The value saved before the folder was locked must have been loaded, even though the store
  // cannot write there.
  if (hasSavedFile && store.getInt("saved", -1) != 7) return kSavedValueLost;
  for (int i = 0; i < 50; ++i) {
    if (store.getInt("level " + std::to_string(i), -1) != i * 10) return kReadsWrong;
  }
  if (store.getString("last level") != "level 49") return kReadsWrong;
  if (store.writable()) return kClaimsWritable;
  if (errors == 0) return kNoError;
  if (errors > 1) return kTooManyErrors;
  return kReadOnlyOk;
}

// The parameter says whether a saved file is already in the folder when it is locked.
class PrefStoreUnwritableFolder : public ::testing::TestWithParam<bool> {};

TEST_P(PrefStoreUnwritableFolder, ReportsOnceAndKeepsPlayingFromMemory) {
  const bool hasSavedFile = GetParam();
  TempDir dir;
  const std::string folder = dir.file("locked");
  const std::string path = folder + "/prefs.db";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // The store is closed at the end of this block, before the permissions change, so the saved
  // value is complete on disk.
  if (hasSavedFile) {
    SqlitePrefStore store(path);
    store.setInt("saved", 7);
  }
  if (geteuid() == 0) {
    // "nobody" must be able to reach and read the folder, just not change it.
    chmod(dir.path().c_str(), 0755);
    chmod(folder.c_str(), 0755);
    if (hasSavedFile) chmod(path.c_str(), 0644);
  } else {
    // An ordinary user owns the folder, so its own write bit has to go. In the root branch 0755 is
    // enough, because the child runs as another user.
    chmod(folder.c_str(), 0555);
  }

  const int result = runInChild([&] { return playFromUnwritableFolder(path, hasSavedFile); });
  // A root without the right to change user (some containers) cannot make a folder unwritable.
  if (result == kCannotDropPrivileges) GTEST_SKIP() << "cannot switch to the user nobody here";
  EXPECT_EQ(result, kReadOnlyOk)
      << "2 cannot drop privileges, 3 saved value lost, 4 reads wrong, 5 claims writable, "
         "6 no error line, 7 more than one error line, 100+ crashed with that signal";

  // Write access comes back before the folder is opened again, so what follows tests the saved
  // contents and not the permissions.
  chmod(folder.c_str(), 0755);
  if (hasSavedFile) {
    SqlitePrefStore after(path);
    EXPECT_EQ(after.getInt("saved"), 7);
    // The child's values lived in memory only, so none of them may turn up in the file.
    EXPECT_FALSE(after.hasKey("level 0"));
  } else {
    EXPECT_FALSE(fs::exists(path));
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, PrefStoreUnwritableFolder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("WithSavedFile")
                                             : std::string("WithoutFile");
                         });

// Paths no store can open, whatever the user: the game runs on memory and says so once.
class PrefStoreUnopenablePath : public ::testing::TestWithParam<const char*> {};

// Both paths fail for root as well, so no change of user is needed. The folder is created in both
// cases, though only one of them uses it as the path.
TEST_P(PrefStoreUnopenablePath, ReportsOnceAndKeepsPlayingFromMemory) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("a folder").c_str(), 0755), 0);
  const std::string path = dir.file(GetParam());
  LogCapture log;
  {
    SqlitePrefStore store(path);
    for (int i = 0; i < 20; ++i) store.setInt("coins", i);
    store.setString("name", "Mia");
    EXPECT_FALSE(store.writable());
    EXPECT_EQ(store.getInt("coins"), 19);
    EXPECT_EQ(store.getString("name"), "Mia");
    // A path that cannot be opened is not a damaged file, so nothing may be renamed; the folder
    // must still be in place at the end.
    EXPECT_EQ(store.movedAsidePath(), "");
  }
  // Counted after the store has been destroyed, so a second error on closing would fail the test
  // too. The 21 writes share this one line.
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
  EXPECT_TRUE(fs::is_directory(dir.file("a folder")));
}

INSTANTIATE_TEST_SUITE_P(Paths, PrefStoreUnopenablePath,
                         ::testing::Values("missing folder/prefs.db", "a folder"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names may not contain spaces or slashes, so they are chosen by
                           // position and must follow the order of the values above.
                           return info.index == 0 ? std::string("InMissingFolder")
                                                  : std::string("IsAFolder");
                         });

// Exit codes of the child that fills its disk quota.
enum FullDiskResult : int {
  // These codes are also listed in the failure message of the test that runs the child, and the
  // two have to agree.
  kFullDiskOk = 0,
  kNotWritableAtStart = 2,
  kNeverFailed = 3,
  kLostValues = 4,
  kErrorCountWrong = 5,
};

// 200 values of 4000 bytes make 800000 bytes, about three times the limit of 262144, so the writes
// must start failing partway through.
constexpr int kFullDiskWrites = 200;

int playUntilTheDiskIsFull(const std::string& path) {
  int errors = 0;
  engine::ScopedLogSink sink([&errors](std::string_view channel, std::string_view) {
    if (channel == "error") ++errors;
  });
  // Opened before the limit is set, so that creating the file succeeds and only later writes run
  // into the full disk.
  SqlitePrefStore store(path);
  if (!store.writable()) return kNotWritableAtStart;
  // A file-size limit makes the disk look full to this process only; the failed write then
  // returns an error instead of raising SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{256 * 1024, 256 * 1024};
  // The limit applies to the size of each file and lasts for the rest of the process, which is why
  // this runs in a child.
  setrlimit(RLIMIT_FSIZE, &limit);
  const std::string replay(4000, 'r');
  for (int i = 0; i < kFullDiskWrites; ++i) store.setString(std::to_string(i), replay);
  if (store.writable()) return kNeverFailed;
  // Every value must still be readable, including those the disk refused, so play goes on from
  // memory.
  for (int i = 0; i < kFullDiskWrites; ++i) {
    if (store.getString(std::to_string(i)) != replay) return kLostValues;
  }
  return errors == 1 ? kFullDiskOk : kErrorCountWrong;
}

TEST(PrefStoreFullDisk, ReportsOnceKeepsPlayingAndLeavesASoundFile) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  EXPECT_EQ(runInChild([&] { return playUntilTheDiskIsFull(path); }), kFullDiskOk)
      << "2 not writable at start, 3 no write failed, 4 values lost, 5 not exactly one error line, "
         "100+ crashed with that signal";

  // What reached the disk is a sound file holding the writes made before the disk filled up.
  EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
  LogCapture log;
  SqlitePrefStore after(path);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(after.movedAsidePath().empty());
  // Counts the keys present from 0 upward and stops at the first gap.
  int saved = 0;
  while (saved < kFullDiskWrites && after.hasKey(std::to_string(saved))) ++saved;
  EXPECT_GT(saved, 0);
  EXPECT_LT(saved, kFullDiskWrites);
  // If keys 0 to 40 and also 45 had been saved, the loop would stop at 41 while the table held 42
  // rows. Equal numbers therefore mean that the file holds an unbroken run of the earliest writes.
  EXPECT_EQ(queryText(path, "SELECT count(*) FROM prefs"), std::to_string(saved));
  EXPECT_EQ(after.getString("0"), std::string(4000, 'r'));
}

}  // namespace
