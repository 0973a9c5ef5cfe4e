// Keeps the player's preferences in memory and saves each change durably to an SQLite file.
#include "ports/prefs_sqlite/sqlite_pref_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

// Stored in the `kind` column so a later read can tell an integer entry from a string entry.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// Keys and values are arbitrary bytes, so they live in BLOB columns: SQLite never re-encodes a
// blob, which lets non-UTF-8 names round-trip exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue BLOB)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
    "svalue = excluded.svalue";

// How long a write waits for another process (a second copy of the game) to finish its own.
constexpr int kBusyTimeoutMs = 1000;

// A full disk or an I/O error gets a second try after this pause, within the same write.
constexpr useconds_t kSecondTryPauseUs = 50'000;

// How long the store waits for the file when it closes with changes still unsaved.
constexpr int kLastTryWaitMs = 3000;

// Highest suffix tried when moving a damaged file aside; far more than a player will ever collect.
constexpr int kMaxAsideSuffix = 100000;

std::string errorText(sqlite3* db, int rc) {
  const char* msg = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return std::string(msg != nullptr ? msg : sqlite3_errstr(rc));
}

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A name counts as taken unless the system says plainly that nothing is there, so an unreadable
// directory entry is never replaced.
bool nameTaken(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

enum class MoveResult { kMoved, kTaken, kFailed };

// Moves `from` to `to` without ever replacing an existing `to`: link() refuses an existing name
// atomically, unlike rename(). Filesystems without hard links fall back to a checked rename().
MoveResult moveWithoutReplacing(const std::string& from, const std::string& to, int& err) {
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return MoveResult::kMoved;
    err = errno;
    unlink(to.c_str());  // Keep exactly one name for the file; the original stays in place.
    return MoveResult::kFailed;
  }
  if (errno == EEXIST) return MoveResult::kTaken;
  if (nameTaken(to)) return MoveResult::kTaken;
  if (rename(from.c_str(), to.c_str()) == 0) return MoveResult::kMoved;
  err = errno;
  return MoveResult::kFailed;
}

// sqlite3_bind_blob treats a null pointer as SQL NULL, and an empty string_view may carry one.
int bindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
  const char* data = bytes.data() != nullptr ? bytes.data() : "";
  return sqlite3_bind_blob64(stmt, index, data, bytes.size(), SQLITE_TRANSIENT);
}

std::string columnBytes(sqlite3_stmt* stmt, int column) {
  const void* data = sqlite3_column_blob(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Runs a statement that returns at most one text value, e.g. a pragma; `result` receives it.
int runForText(sqlite3* db, const char* sql, std::string* result) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (result != nullptr) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// SQLite reads query parameters only from a "file:" URI; every byte that could be mistaken for URI
// syntax is escaped so any file name works. The empty authority keeps "//" paths intact.
std::string fileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  return uri;
}

// One row of sqlite_master for an object of the prefs table: type, name, tbl_name and sql joined
// with a separator no name or statement holds (sql is empty for an automatic index).
using SchemaRows = std::vector<std::string>;

// Every object that is or belongs to the prefs table. SQLite names ignore case, so a "Prefs" table
// or a view or index named prefs would stand in the way of ours just the same.
constexpr const char* kSchemaOfPrefs =
    "SELECT type, name, tbl_name, sql FROM sqlite_master "
    "WHERE name = 'prefs' COLLATE NOCASE OR tbl_name = 'prefs' COLLATE NOCASE "
    "ORDER BY type, name";

int readSchemaOfPrefs(sqlite3* db, SchemaRows* rows) {
  rows->clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, kSchemaOfPrefs, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string row;
    for (int column = 0; column < 4; ++column) {
      if (column > 0) row += '\x1f';
      const unsigned char* text = sqlite3_column_text(stmt, column);
      if (text != nullptr) row += reinterpret_cast<const char*>(text);
    }
    rows->push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The rows of the table exactly as kCreateTable makes it, taken from a scratch database so they
// match whatever SQLite stores for that statement. Empty if that could not be done.
const SchemaRows& ownSchemaOfPrefs() {
  static const SchemaRows rows = [] {
    SchemaRows made;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = readSchemaOfPrefs(db, &made);
    if (rc != SQLITE_OK) made.clear();
    sqlite3_close(db);
    return made;
  }();
  return rows;
}

// Why `found` differs from the store's own table, or "" when it is the same.
std::string layoutDifference(const SchemaRows& found, const SchemaRows& own) {
  const auto describe = [](const std::string& row) {
    const std::size_t typeEnd = row.find('\x1f');
    const std::size_t nameEnd = row.find('\x1f', typeEnd + 1);
    const std::string type = row.substr(0, typeEnd);
    const std::string name = row.substr(typeEnd + 1, nameEnd - typeEnd - 1);
    return type == "table" ? "table " + name + " is not made the way this game makes it"
                           : type + " " + name + " is not part of this game's table";
  };
  for (const std::string& row : found) {
    if (std::find(own.begin(), own.end(), row) == own.end()) return describe(row);
  }
  for (const std::string& row : own) {
    if (std::find(found.begin(), found.end(), row) == found.end()) return "it lacks its key index";
  }
  return {};
}

// Errors that say the table itself turns down the store's writes, as opposed to a busy, full or
// unwritable file, which the writes report themselves.
bool refusesWrites(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_ERROR;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {
  if (!path_.empty()) openFile();
}

SqlitePrefStore::~SqlitePrefStore() {
  // The last chance for changes a busy or full file turned down: wait a little longer for it.
  if (!unsaved_.empty() && !flushUnsaved(kLastTryWaitMs)) {
    Log::error("prefs: " + std::to_string(unsaved_.size()) +
               (unsaved_.size() == 1 ? " change" : " changes") + " could not be saved to " + path_ +
               " before the game closed");
  }
  closeDb();
}

int SqlitePrefStore::getInt(std::string_view key, int fallback) const {
  return readInt(entries_, key, fallback);
}

std::string SqlitePrefStore::getString(std::string_view key, std::string_view fallback) const {
  return readString(entries_, key, fallback);
}

bool SqlitePrefStore::hasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

void SqlitePrefStore::setInt(std::string_view key, int value) {
  store(key, Value(value));
}

void SqlitePrefStore::setString(std::string_view key, std::string_view value) {
  store(key, Value(std::string(value)));
}

void SqlitePrefStore::openFile() {
  std::string problem;
  const int rc = openAndLoad(path_.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &problem);
  if (rc == SQLITE_OK) {
    prepareWrites();
    return;
  }
  if (!isDamage(rc)) {
    // A folder the game may not write to can still hold saved progress. A read-only connection
    // can use log files that already exist; when there are none and none can be created, SQLite
    // only reads the file if told that nothing else changes it ("immutable").
    closeDb();
    std::string ignored;
    if (openAndLoad(path_.c_str(), SQLITE_OPEN_READONLY, &ignored) == SQLITE_OK) {
      reportWriteFailure(problem);
      return;
    }
    closeDb();
    const std::string immutable = fileUri(path_) + "?immutable=1";
    if (openAndLoad(immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &ignored) ==
        SQLITE_OK) {
      reportWriteFailure(problem);
      return;
    }
    closeDb();
    entries_.clear();
    Log::error("prefs: cannot open " + path_ + " (" + problem +
               "); preferences last only until the game closes");
    return;
  }

  // The damaged file is kept so it can be examined later; the player starts with default settings.
  closeDb();
  entries_.clear();
  std::string moveProblem;
  if (!moveAside(&moveProblem)) {
    Log::error("prefs: " + path_ + " is damaged (" + problem + ") and could not be moved aside (" +
               moveProblem + "); preferences last only until the game closes");
    return;
  }
  Log::error("prefs: " + path_ + " is damaged or not a preference file (" + problem +
             "); moved it to " + movedAside_ + " and starting with empty preferences");
  std::string retryProblem;
  if (openAndLoad(path_.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &retryProblem) !=
      SQLITE_OK) {
    closeDb();
    entries_.clear();
    Log::error("prefs: cannot create " + path_ + " (" + retryProblem +
               "); preferences last only until the game closes");
    return;
  }
  prepareWrites();
}

int SqlitePrefStore::openAndLoad(const char* name, int flags, std::string* problem) {
  // READWRITE quietly falls back to read-only for a write-protected file; prepareWrites() notices.
  int rc = sqlite3_open_v2(name, &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    *problem = errorText(db_, rc);
    return rc;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Closing normally folds the write-ahead log into the main file; a damaged file must keep its
  // exact bytes until it has been moved aside, so that stays off until the file has checked out.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!loadAll()) {
    *problem = loadProblem_;
    return loadCode_;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return SQLITE_OK;
}

bool SqlitePrefStore::loadAll() {
  entries_.clear();
  const auto fail = [this](int code, std::string text) {
    entries_.clear();
    loadCode_ = code;
    loadProblem_ = std::move(text);
    return false;
  };

  // These statements are the store's own and always valid: a plain SQL error from them is the
  // file's (a header naming a format this SQLite does not know, a schema it cannot read), so the
  // file is handled like a damaged one rather than as a folder that cannot be written.
  const auto fileFault = [this, &fail](int code) {
    return fail((code & 0xff) == SQLITE_ERROR ? SQLITE_NOTADB : code, errorText(db_, code));
  };
  // The full check, not the quick one: a key index out of step with its table passes the quick
  // check page by page, and the upserts, which find entries through the index, would then write
  // over other entries or lose what they write. A save of a few hundred entries checks in well
  // under a millisecond.
  std::string check;
  int rc = runForText(db_, "PRAGMA integrity_check(1)", &check);
  if (rc != SQLITE_OK) return fileFault(rc);
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity_check: " + check);

  SchemaRows schema;
  rc = readSchemaOfPrefs(db_, &schema);
  if (rc != SQLITE_OK) return fileFault(rc);
  if (schema.empty()) return true;  // A new file: nothing saved yet.
  // A prefs table of any other shape (other key, extra constraints, triggers, a view) belongs to
  // something else or would turn down some of our writes; it is handled like a damaged file so
  // the game can still save.
  const SchemaRows& own = ownSchemaOfPrefs();
  if (!own.empty()) {
    const std::string difference = layoutDifference(schema, own);
    if (!difference.empty()) return fail(SQLITE_NOTADB, "unexpected table layout: " + difference);
  }

  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    if (isDamage(rc)) return fail(rc, errorText(db_, rc));
    return fail(SQLITE_NOTADB, "unexpected table layout: " + errorText(db_, rc));
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = columnBytes(stmt, 0);
    const int kind = sqlite3_column_int(stmt, 1);
    if (kind == kKindInt) {
      const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
      if (value < INT_MIN || value > INT_MAX) continue;  // Not something this game wrote.
      entries_.insert_or_assign(std::move(key), Value(static_cast<int>(value)));
    } else if (kind == kKindString) {
      entries_.insert_or_assign(std::move(key), Value(columnBytes(stmt, 3)));
    }
    // Unknown kinds are skipped so entries from a newer game version do not break this one.
  }
  const std::string stepProblem = rc != SQLITE_DONE ? errorText(db_, rc) : std::string();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, stepProblem);

  rc = tryWrites();
  if (rc != SQLITE_OK) {
    if (isDamage(rc)) return fail(rc, loadProblem_);
    return fail(SQLITE_NOTADB, "the prefs table refuses writes: " + loadProblem_);
  }
  return true;
}

int SqlitePrefStore::tryWrites() {
  // A file opened read-only cannot take the trial; prepareWrites() reports that instead.
  if (sqlite3_db_readonly(db_, "main") != 0) return SQLITE_OK;
  // Nothing is kept: the transaction is rolled back, so the file's bytes stay as they were. A
  // busy or unwritable file passes; the real writes report such problems.
  if (sqlite3_exec(db_, "SAVEPOINT prefs_trial", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return SQLITE_OK;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, kUpsert, -1, &stmt, nullptr);
  // The same key twice: an insert (or an update of a saved entry), then certainly an update.
  for (int round = 0; rc == SQLITE_OK && round < 2; ++round) {
    const bool asString = round == 1;
    rc = bindBytes(stmt, 1, "trial write");
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, asString ? kKindString : kKindInt);
    if (rc == SQLITE_OK) rc = asString ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_int(stmt, 3, 1);
    if (rc == SQLITE_OK) rc = asString ? bindBytes(stmt, 4, "x") : sqlite3_bind_null(stmt, 4);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
  }
  if (rc != SQLITE_OK) loadProblem_ = errorText(db_, rc);
  sqlite3_finalize(stmt);
  // ROLLBACK, not RELEASE: releasing would commit the emptied transaction and touch the file.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc != SQLITE_OK && (refusesWrites(rc) || isDamage(rc)) ? rc : SQLITE_OK;
}

void SqlitePrefStore::prepareWrites() {
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reportWriteFailure("the file is read-only");
    return;
  }
  std::string mode;
  int rc = runForText(db_, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) {
    reportWriteFailure(errorText(db_, rc));
    return;
  }
  if (mode != "wal") {
    reportWriteFailure("cannot use a write-ahead log (journal mode stays " + mode + ")");
    return;
  }
  // FULL makes each commit wait for the log to reach the disk, so a write survives a power loss.
  rc = runForText(db_, "PRAGMA synchronous=FULL", nullptr);
  if (rc == SQLITE_OK) rc = runForText(db_, kCreateTable, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  }
  if (rc != SQLITE_OK) reportWriteFailure(errorText(db_, rc));
}

void SqlitePrefStore::reportWriteFailure(const std::string& reason) {
  if (writeFailed_) return;
  writeFailed_ = true;
  Log::error("prefs: cannot save to " + path_ + " (" + reason +
             "); changes last only until the game closes");
}

bool SqlitePrefStore::moveAside(std::string* problem) {
  for (int n = 1; n <= kMaxAsideSuffix; ++n) {
    const std::string aside = path_ + ".corrupt-" + std::to_string(n);
    if (nameTaken(aside) || nameTaken(aside + "-wal") || nameTaken(aside + "-shm")) continue;
    int err = 0;
    const MoveResult moved = moveWithoutReplacing(path_, aside, err);
    if (moved == MoveResult::kTaken) continue;
    if (moved == MoveResult::kFailed) {
      *problem = std::strerror(err);
      return false;
    }
    movedAside_ = aside;
    // A log left next to a fresh file would be replayed into it, so the side files go along.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string side = path_ + suffix;
      if (!nameTaken(side)) continue;
      if (moveWithoutReplacing(side, aside + suffix, err) != MoveResult::kMoved) {
        *problem = "moved the file to " + aside + " but not its " + suffix + " file";
        return false;
      }
    }
    return true;
  }
  *problem = "no free name for the damaged copy";
  return false;
}

void SqlitePrefStore::closeDb() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqlitePrefStore::store(std::string_view key, const Value& value) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second = value;
  } else {
    entries_.emplace(std::string(key), value);
  }
  if (upsert_ == nullptr || writeFailed_) return;

  if (unsaved_.empty()) {
    // The usual case: one autocommit statement, its own transaction, durable once it returns.
    int rc = writeEntry(std::string(key));
    if (rc == SQLITE_OK) return;
    // A lock has already been waited for; a full disk or an I/O error gets one more try after a
    // short pause, since a backup tool or a cleaner may be about to let go.
    if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
      usleep(kSecondTryPauseUs);
      if (writeEntry(std::string(key)) == SQLITE_OK) return;
    }
    unsaved_.emplace(key);
    reportTrouble(lastWriteProblem_);
    return;
  }
  // Earlier changes are still waiting: this one goes with them, without holding up the game for a
  // lock that was busy a moment ago; the frame's retries keep trying.
  unsaved_.emplace(key);
  flushUnsaved(0);
}

int SqlitePrefStore::writeEntry(const std::string& key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return SQLITE_OK;  // Never happens: unsaved keys stay in entries_.
  const Value& value = it->second;
  int rc = bindBytes(upsert_, 1, key);
  if (const int* number = std::get_if<int>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kKindInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *number);
    if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 4);
  } else {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kKindString);
    if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 3);
    if (rc == SQLITE_OK) rc = bindBytes(upsert_, 4, std::get<std::string>(value));
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) lastWriteProblem_ = errorText(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

bool SqlitePrefStore::flushUnsaved(int waitMs) {
  if (upsert_ == nullptr || unsaved_.empty()) return true;
  sqlite3_busy_timeout(db_, waitMs);
  int rc = SQLITE_OK;
  if (unsaved_.size() == 1) {
    rc = writeEntry(*unsaved_.begin());
  } else {
    // All or nothing, so the file moves from one state the game had to the present one.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) lastWriteProblem_ = errorText(db_, rc);
    for (auto key = unsaved_.begin(); rc == SQLITE_OK && key != unsaved_.end(); ++key) {
      rc = writeEntry(*key);
    }
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) lastWriteProblem_ = errorText(db_, rc);
    }
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (rc != SQLITE_OK) {
    reportTrouble(lastWriteProblem_);
    return false;
  }
  const std::size_t written = unsaved_.size();
  unsaved_.clear();
  if (troubled_) {
    troubled_ = false;
    Log::info("prefs: saving to " + path_ + " again; wrote the " + std::to_string(written) +
              (written == 1 ? " change" : " changes") + " kept meanwhile");
  }
  return true;
}

void SqlitePrefStore::retryNow(double now) {
  nextRetry_ = now + kRetrySeconds;
  flushUnsaved(0);
}

void SqlitePrefStore::reportTrouble(const std::string& reason) {
  if (troubled_) return;
  troubled_ = true;
  Log::error("prefs: cannot save to " + path_ + " just now (" + reason +
             "); keeping the changes and trying again");
}

}  // namespace engine
