// Checks that a game killed in the middle of saving keeps every write it had finished.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePrefStore;

// Rounds of a normal run; FF_KILL_ROUNDS asks for more (a soak of the same test).
constexpr int kRounds = 25;

int rounds() {
  const char* asked = std::getenv("FF_KILL_ROUNDS");
  const int n = asked != nullptr ? std::atoi(asked) : 0;
  return n > 0 ? n : kRounds;
}

// Exit codes of a writer that stopped on its own instead of being killed.
constexpr int kWriterNotWritable = 2;
constexpr int kWriterWriteFailed = 3;
constexpr int kWriterPipeFailed = 4;
constexpr int kWriterRanOut = 5;

// The child: writes key i = value i from `first` on and reports each i once setInt has returned.
[[noreturn]] void runWriter(const std::string& path, int first, int ackFd) {
  engine::ScopedLogSink quiet([](std::string_view, std::string_view) {});
  SqlitePrefStore store(path);
  if (!store.writable()) _exit(kWriterNotWritable);
  for (int i = first;; ++i) {
    store.setInt(std::to_string(i), i);
    if (!store.writable()) _exit(kWriterWriteFailed);
    if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(kWriterPipeFailed);
    if (i - first > 10'000'000) _exit(kWriterRanOut);
  }
}

// Collects the acknowledgements from the pipe; they arrive as whole ints in order.
class AckReader {
 public:
  explicit AckReader(int fd) : fd_(fd) {}

  // Reads what is available, waiting at most `waitMs`; false once the writer's end is closed.
  bool poll(int waitMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return true;
    char chunk[4096];
    const ssize_t got = read(fd_, chunk, sizeof chunk);
    if (got <= 0) return false;
    pending_.append(chunk, static_cast<std::size_t>(got));
    std::size_t used = 0;
    for (; pending_.size() - used >= sizeof(int); used += sizeof(int)) {
      int value = 0;
      std::memcpy(&value, pending_.data() + used, sizeof value);
      if (last_ >= 0 && value != last_ + 1) outOfOrder_ = true;
      last_ = value;
      ++count_;
    }
    pending_.erase(0, used);
    return true;
  }

  int last() const { return last_; }
  int count() const { return count_; }
  bool outOfOrder() const { return outOfOrder_; }

 private:
  int fd_;
  std::string pending_;
  int last_ = -1;
  int count_ = 0;
  bool outOfOrder_ = false;
};

// Opens the file with SQLite itself: it must be sound and every row must read key i = value i.
void expectSoundFile(const std::string& path, int& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);

  rows = 0;
  int mismatched = 0;
  if (sqlite3_prepare_v2(db, "SELECT key, ivalue FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
      const std::string keyText(key != nullptr ? key : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      if (keyText != std::to_string(sqlite3_column_int64(stmt, 1))) ++mismatched;
      ++rows;
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(mismatched, 0) << "rows whose value does not match their key";
}

TEST(PrefStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
  std::string pattern = (fs::temp_directory_path() / "ff_prefs_crash_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string path = (dir / "prefs.db").string();
  struct RemoveAtEnd {
    fs::path dir;
    ~RemoveAtEnd() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } removeAtEnd{dir};

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(2, 100);

  int acknowledged = 0;  // Keys 0 .. acknowledged-1 have all been confirmed by some writer.
  int roundsWithWrites = 0;
  for (int round = 0, total = rounds(); round < total; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      runWriter(path, acknowledged, fds[1]);
    }
    close(fds[1]);

    AckReader acks(fds[0]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
      if (!acks.poll(static_cast<int>(left.count()) + 1)) break;
    }
    kill(pid, SIGKILL);
    while (acks.poll(-1)) {
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with exit code " << WEXITSTATUS(status);
    EXPECT_FALSE(acks.outOfOrder());
    if (acks.count() > 0) {
      EXPECT_EQ(acks.last() + 1 - acks.count(), acknowledged);
      acknowledged = acks.last() + 1;
      ++roundsWithWrites;
    }

    int rows = 0;
    expectSoundFile(path, rows);
    EXPECT_GE(rows, acknowledged);
    EXPECT_LE(rows, acknowledged + 1) << "at most the write in flight may have landed unconfirmed";

    int errors = 0;
    engine::ScopedLogSink sink([&errors](std::string_view channel, std::string_view) {
      if (channel == "error") ++errors;
    });
    SqlitePrefStore reopened(path);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(reopened.movedAsidePath().empty());
    int missing = 0;
    for (int i = 0; i < acknowledged; ++i) {
      if (reopened.getInt(std::to_string(i), -1) != i) ++missing;
    }
    ASSERT_EQ(missing, 0) << "of " << acknowledged << " acknowledged writes";
  }
  EXPECT_GT(roundsWithWrites, 0);
  std::printf("%d kills, %d while writing, %d acknowledged writes all there\n", rounds(),
              roundsWithWrites, acknowledged);
}

}  // namespace
