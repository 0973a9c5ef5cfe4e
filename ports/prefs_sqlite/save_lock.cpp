// A lock file beside the save, so that two copies of the game never play on one save at once.
#include "ports/prefs_sqlite/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {
namespace {

// The process id the other copy wrote into the lock file, or "" when it cannot be read.
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return {};
  std::string pid;
  for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid;
}

// The save's own path, links resolved, so two spellings of one save share its lock.
std::string resolved(const std::string& savePath) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::weakly_canonical(savePath, ec);
  return ec ? savePath : real.string();
}

}  // namespace

SaveLock::SaveLock(const std::string& savePath) : path_(resolved(savePath) + ".lock") {
  // flock, not fcntl: SQLite takes fcntl locks on the save itself, and a lock of the other kind
  // on another file cannot disturb them.
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    held_ = true;  // Nothing can be written there, by this copy or another.
    problem_ = "cannot make " + path_ + ": " + std::strerror(errno);
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      const std::string pid = holderOf(fd_);
      problem_ = "the save " + savePath + " is in use by another copy of the game" +
                 (pid.empty() ? std::string() : " (process " + pid + ")") + "; close it first";
    } else {
      held_ = true;  // A filesystem without locks: nothing to do but play on.
      problem_ = "cannot lock " + path_ + ": " + std::strerror(err);
    }
    close(fd_);
    fd_ = -1;
    return;
  }
  held_ = true;
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd_, 0) == 0 && pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
    // The id is only a courtesy for the message of a second copy.
  }
}

SaveLock::~SaveLock() {
  if (fd_ >= 0) close(fd_);  // Closing lets go of the lock.
}

}  // namespace engine
