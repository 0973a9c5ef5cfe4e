// Progress survives other processes on the save: a second copy of the game, and a tool holding
// the save's write lock while a level is won.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ports/prefs_sqlite/sqlite_pref_store.h"
#include "tests/support/placement_script.h"
#include "tests/support/run_script.h"

namespace {

using testing_support::runArgs;
using testing_support::runScript;
using testing_support::TempDir;

// A script that comes through a pipe as the test writes it, so a run can be held at a point.
class PipedScript {
 public:
  PipedScript() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~PipedScript() {
    end();
    if (fds_[0] >= 0) close(fds_[0]);
  }
  // The --script value that reads it (in this process or a forked one).
  std::string file() const { return "/dev/fd/" + std::to_string(fds_[0]); }
  bool send(const std::string& text) {
    return write(fds_[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  void end() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

// The integer saved under `key` in the save file, read by SQLite itself (-1: none yet).
int savedInt(const std::string& prefs, const char* key) {
  sqlite3* db = nullptr;
  int value = -1;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
          SQLITE_OK &&
      sqlite3_bind_blob(stmt, 1, key, static_cast<int>(std::strlen(key)), SQLITE_STATIC) ==
          SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    value = sqlite3_column_int(stmt, 0);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// Plays level 1 to a win: five baskets stocked, the next-level button, the result panel.
std::string wonLevel() {
  return "load GamePlay\nframes 1\n" + testing_support::countsScript({9, 9, 9, 9, 9}) +
         "click NextLevelBtn\nframes 420\n";
}

TEST(SaveGuard, ASecondCopyOnASaveInUseSaysSoInOneLineAndStops) {
  TempDir dir;
  const std::string prefs = dir.file("prefs.db");
  PipedScript script;
  ASSERT_TRUE(script.send("setpref Coins int 700\n"));
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first copy plays until the test has tried the second one and ends its script.
    script.end();  // only the test's end writes
    auto r = runArgs({"--headless", "--prefs", prefs, "--script", script.file()});
    _exit(r.status == 0 ? 0 : 1);
  }
  for (int i = 0; i < 500 && savedInt(prefs, "Coins") != 700; ++i) usleep(10'000);
  ASSERT_EQ(savedInt(prefs, "Coins"), 700) << "the first copy never got going";

  auto second = runScript("setpref Coins int 5\nquit\n", {}, prefs);
  EXPECT_EQ(second.status, 2);
  EXPECT_TRUE(second.lines.empty()) << "it showed something: " << second.joined();
  EXPECT_EQ(second.err, "fridgefill: the save " + prefs +
                            " is in use by another copy of the game (process " +
                            std::to_string(first) + "); close it first\n");
  // Another spelling of the same save, a link to it, is the same save.
  const std::string link = dir.file("link.db");
  ASSERT_EQ(symlink(prefs.c_str(), link.c_str()), 0);
  auto viaLink = runScript("quit\n", {}, link);
  EXPECT_EQ(viaLink.status, 2);
  EXPECT_NE(viaLink.err.find("is in use by another copy"), std::string::npos) << viaLink.err;
  script.end();

  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Once the first copy has gone, the save opens as usual and holds the first copy's coins.
  auto third = runScript("pref Coins\nquit\n", {}, prefs);
  EXPECT_EQ(third.status, 0) << third.err;
  EXPECT_TRUE(third.has("pref Coins = 700")) << third.joined();
}

TEST(SaveGuard, AWinWhileAnotherProcessHoldsTheWriteLockIsSavedOnceTheLockGoes) {
  TempDir dir;
  const std::string prefs = dir.file("prefs.db");
  ASSERT_EQ(runScript("quit\n", {}, prefs).status, 0);

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // A backup tool: takes the write lock for longer than one write waits, then lets go.
    close(ready[0]);
    sqlite3* db = nullptr;
    const bool locked =
        sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    const char said = locked ? 'y' : 'n';
    if (write(ready[1], &said, 1) != 1) _exit(3);
    usleep(4'000'000);  // past the waits of opening the save (1 s) and of a write (1 s)
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(locked ? 0 : 2);
  }
  close(ready[1]);
  char said = 0;
  ASSERT_EQ(read(ready[0], &said, 1), 1);
  close(ready[0]);
  ASSERT_EQ(said, 'y');

  // The launch's own writes and the win all meet the lock; the game plays on, and once the lock
  // has gone its retries save everything while it still runs.
  PipedScript script;
  ASSERT_TRUE(script.send(wonLevel() + "pref Coins\n"));
  testing_support::RunResult r;
  std::thread game([&] {
    r = runArgs({"--headless", "--prefs", prefs, "--script", script.file()});
  });
  int status = 0;
  const bool held =
      waitpid(holder, &status, 0) == holder && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  script.send("frames 60\necho played on\nquit\n");
  script.end();
  game.join();
  ASSERT_TRUE(held);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("pref Coins = 100")) << r.joined();
  const std::vector<std::string> errors = r.linesWith("[error]");
  ASSERT_EQ(errors.size(), 1u) << r.joined();
  EXPECT_NE(errors[0].find("cannot save to " + prefs + " just now"), std::string::npos);
  const std::vector<std::string> recovered = r.linesWith("[info] prefs: saving to " + prefs);
  ASSERT_EQ(recovered.size(), 1u) << r.joined();
  EXPECT_LT(r.indexOf(recovered[0]), r.indexOf("played on")) << "saved while the game ran";

  engine::SqlitePrefStore saved(prefs);
  EXPECT_EQ(saved.getInt("Coins"), 100);
  EXPECT_EQ(saved.getInt("UnlockLevel"), 2);
}

}  // namespace
