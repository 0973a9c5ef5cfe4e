// Saving goes on after a write the file turned down: another process holding the write lock for
// longer than the store waits, and a disk that is full for a while.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePrefStore;

struct TempDir {
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ff_prefs_retry_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

struct LogCapture {
  std::vector<std::string> errors, infos;
  engine::ScopedLogSink sink{[this](std::string_view channel, std::string_view text) {
    if (channel == "error") errors.emplace_back(text);
    if (channel == "info") infos.emplace_back(text);
  }};
};

// Another process (a backup tool, an sqlite3 shell) that takes the file's write lock, says so on
// the pipe and keeps it until told to let go, then lingers `lingerMs` before it does.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path, int lingerMs = 0) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      sqlite3* db = nullptr;
      char ready = 'n';
      if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
          sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        ready = 'y';
      }
      if (write(up[1], &ready, 1) != 1) _exit(3);
      char go = 0;
      if (read(down[0], &go, 1) != 1) _exit(4);
      usleep(static_cast<useconds_t>(lingerMs) * 1000);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(ready == 'y' ? 0 : 2);
    }
    close(up[1]);
    close(down[0]);
    release_ = down[1];
    char ready = 0;
    locked_ = read(up[0], &ready, 1) == 1 && ready == 'y';
    close(up[0]);
  }
  ~LockHolder() { release(); }
  bool locked() const { return locked_; }
  // Tells the process to let go of the lock, without waiting for it.
  void letGo() {
    const char go = 'g';
    if (release_ >= 0) told_ = write(release_, &go, 1) == 1;
    if (release_ >= 0) close(release_);
    release_ = -1;
  }
  // Lets go of the lock and waits for the process to end; true when it ended cleanly.
  bool release() {
    if (pid_ <= 0) return false;
    letGo();
    const bool told = told_;
    int status = 0;
    const bool ended = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return told && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool told_ = false;
  bool locked_ = false;
};

TEST(PrefStoreRetry, ALockHeldPastTheWaitDelaysSavingAndLosesNothing) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  LogCapture log;
  {
    SqlitePrefStore store(path);
    store.setInt("Coins", 100);
    ASSERT_TRUE(store.writable());

    LockHolder holder(path);
    ASSERT_TRUE(holder.locked());
    store.setInt("UnlockLevel", 2);  // waits for the lock, then keeps the change
    store.setInt("Coins", 200);      // joins the change kept, without waiting again
    store.setString("lang", "en");
    EXPECT_FALSE(store.writable());
    EXPECT_EQ(store.unsavedCount(), 3u);
    store.retryPending(0.0);
    store.retryPending(0.1);  // too soon after the last try: nothing happens
    EXPECT_EQ(store.unsavedCount(), 3u);
    ASSERT_EQ(log.errors.size(), 1u) << "the trouble is told once";
    EXPECT_NE(log.errors[0].find("database is locked"), std::string::npos) << log.errors[0];
    EXPECT_TRUE(log.infos.empty());

    ASSERT_TRUE(holder.release());
    store.retryPending(0.1 + SqlitePrefStore::kRetrySeconds);
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_TRUE(store.writable());
    ASSERT_EQ(log.infos.size(), 1u) << "the recovery is told once";
    EXPECT_NE(log.infos[0].find("3 changes"), std::string::npos) << log.infos[0];
    store.setInt("LevelNum", 5);  // and saving goes on as before
  }
  EXPECT_EQ(log.errors.size(), 1u);

  SqlitePrefStore reopened(path);
  EXPECT_EQ(reopened.getInt("Coins"), 200);
  EXPECT_EQ(reopened.getInt("UnlockLevel"), 1 + 1);
  EXPECT_EQ(reopened.getString("lang"), "en");
  EXPECT_EQ(reopened.getInt("LevelNum"), 5);
}

TEST(PrefStoreRetry, ChangesStillUnsavedAtCloseGetALastLongerWait) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  LogCapture log;
  std::optional<SqlitePrefStore> store(std::in_place, path);
  LockHolder holder(path, 300);
  ASSERT_TRUE(holder.locked());
  store->setInt("Coins", 300);
  ASSERT_EQ(store->unsavedCount(), 1u);
  holder.letGo();  // a moment from now, while the store closes
  store.reset();
  EXPECT_TRUE(holder.release());
  EXPECT_EQ(log.errors.size(), 1u) << "the trouble only; nothing was lost";
  SqlitePrefStore reopened(path);
  EXPECT_EQ(reopened.getInt("Coins"), 300);
}

// A disk that fills up and is freed later: in a child process, writes past a file-size limit
// fail as they do on a full disk; raising the limit again frees it.
TEST(PrefStoreRetry, AFullDiskFreedLaterRecovers) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  { SqlitePrefStore seed(path); }  // a sound, empty save

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    LogCapture log;
    SqlitePrefStore store(path);
    if (!store.writable()) _exit(10);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(11);
    store.setInt("Coins", 100);
    store.setInt("UnlockLevel", 2);
    if (store.unsavedCount() != 2) _exit(12);
    if (log.errors.size() != 1) _exit(13);
    store.retryPending(0.0);
    if (store.unsavedCount() != 2 || log.errors.size() != 1) _exit(14);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(15);
    store.retryPending(1.0);
    if (store.unsavedCount() != 0) _exit(16);
    if (log.infos.size() != 1) _exit(17);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's step that went wrong";

  SqlitePrefStore reopened(path);
  EXPECT_EQ(reopened.getInt("Coins"), 100);
  EXPECT_EQ(reopened.getInt("UnlockLevel"), 2);
}

}  // namespace
