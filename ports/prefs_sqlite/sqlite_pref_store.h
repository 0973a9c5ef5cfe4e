// The persistent preference store: integer and string entries by key, on an SQLite file.
#pragma once

#include "engine/prefs/pref_store.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Integer and string entries by case-sensitive key. Reads come from an in-memory copy; every
/// write is its own SQLite transaction and is durable (WAL, synchronous=FULL) when the call
/// returns. A file that is corrupt (SQLite's full integrity check fails), not a database, of a
/// format this SQLite does not read, or whose `prefs` table is not exactly the one the store
/// creates (other key, extra columns or constraints, triggers, a view) is renamed aside
/// and the store starts empty; a file that cannot be written keeps the game running on the
/// in-memory values. A write that fails on a file that took writes before (another process
/// holding the write lock past the wait, a full disk) is kept: the changes not yet saved go to
/// the file in one transaction with the next write or retry that succeeds, so the file always
/// holds a state the game had. Trouble is reported once as an "[error]" line, the recovery once
/// as an "[info]" line; no call throws.
///
/// Keys and values are bound as statement parameters. A damaged file is renamed to
/// `FILE.corrupt-N` (the first free N, its -wal and -shm files going along) with one `[error]`;
/// at open a trial write, rolled back, must succeed too. A write waits up to 1 s for another
/// process's lock; a full disk or an I/O error gets a second try after 50 ms. The changes kept go
/// with the next write (which does not wait for the lock again) or the frame's retry (every
/// `kRetrySeconds`, without waiting), and at close after a last wait of up to 3 s. The first
/// failure is one `[error] prefs: cannot save to FILE just now (...)`, the recovery one `[info]
/// prefs: saving to FILE again; wrote the N changes kept meanwhile`; changes still unsaved at
/// close are one more `[error]`.
class SqlitePrefStore final : public PrefStore {
 public:
  /// Opens (or creates) the store at `path`. An empty path keeps entries in memory only.
  explicit SqlitePrefStore(std::string path);
  ~SqlitePrefStore() override;

  /// Integer entry, or `fallback` when absent or not an integer.
  int getInt(std::string_view key, int fallback = 0) const override;
  /// String entry, or `fallback` when absent or not a string.
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  /// True when an entry of either type exists under exactly this key.
  bool hasKey(std::string_view key) const override;
  /// Stores an integer entry, replacing any entry under `key`; saved before the call returns.
  void setInt(std::string_view key, int value) override;
  /// Stores a string entry, replacing any entry under `key`; saved before the call returns.
  void setString(std::string_view key, std::string_view value) override;

  /// Tries the changes not yet saved again, at most once every `kRetrySeconds` of the clock
  /// given (the caller's real time), without waiting for a lock. Cheap when nothing is waiting.
  void retryPending(double now) override {
    if (!unsaved_.empty() && now >= nextRetry_) retryNow(now);
  }
  /// How many entries have changed since the file last took a write (0 for a sound file).
  std::size_t unsavedCount() const override { return unsaved_.size(); }

  /// The file in use ("" when memory-only).
  const std::string& path() const override { return path_; }
  /// True while the file takes writes: false for a memory-only store, a file that could not be
  /// opened for writing, and while changes wait for a retry. The in-memory values serve reads.
  bool writable() const override { return upsert_ != nullptr && !writeFailed_ && unsaved_.empty(); }
  /// Seconds between two retries of changes that could not be saved.
  static constexpr double kRetrySeconds = 0.5;
  /// Where a corrupt file was moved, or "" when nothing was moved aside.
  const std::string& movedAsidePath() const { return movedAside_; }

 private:
  using Value = std::variant<int, std::string>;
  void openFile();
  bool loadAll();
  void closeDb();
  void store(std::string_view key, const Value& value);
  // Writes every unsaved entry (one statement for one, else one transaction), waiting at most
  // `waitMs` for another process's lock; reports the first failure and the recovery once each.
  bool flushUnsaved(int waitMs);
  // One upsert of the entry under `key` as it stands in memory; an SQLite code.
  int writeEntry(const std::string& key);
  void retryNow(double now);
  // Logs the first failure of a run of failed writes; the recovery ends the run.
  void reportTrouble(const std::string& reason);
  // Opens `name` (path_ or a URI for it) with the given SQLite flags and loads its entries;
  // returns an SQLite code and describes any problem.
  int openAndLoad(const char* name, int flags, std::string* problem);
  // Upserts a trial entry (insert, then update) inside a savepoint that is rolled back; returns an
  // SQLite code when the table turns the write down (constraint, trigger, no matching key) and
  // leaves the reason in loadProblem_. Busy, full or read-only files pass: their writes report
  // themselves.
  int tryWrites();
  // Switches the open file to durable writes and prepares the upsert; reports when it cannot.
  void prepareWrites();
  // Logs the first reason the file cannot take writes; later failures stay quiet.
  void reportWriteFailure(const std::string& reason);
  // Renames a damaged file (and its log files) to the first free "<path>.corrupt-<N>".
  bool moveAside(std::string* problem);

  std::string path_;
  std::string movedAside_;
  PrefEntries entries_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool writeFailed_ = false;  // The file never took writes (read-only, unopenable): no retries.
  bool troubled_ = false;     // A write failed and the trouble has been reported.
  std::set<std::string, std::less<>> unsaved_;  // Keys changed in memory but not yet saved.
  double nextRetry_ = 0;
  std::string lastWriteProblem_;  // Why the last write failed, for the log.
  int loadCode_ = 0;              // Why the last loadAll() failed, as an SQLite result code.
  std::string loadProblem_;       // The same, in words for the log.
};

}  // namespace engine
