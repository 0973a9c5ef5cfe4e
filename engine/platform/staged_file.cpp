// Staged files: mkstemp beside the target, write, fsync, rename.
#include "engine/platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The process's umask, read without changing it (umask() would, for every thread).
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 022;
}

}  // namespace

StagedFile::~StagedFile() {
  closeFile();
  if (temporary_) ::unlink(path_.c_str());
}

bool StagedFile::fail(std::string& error, int err) const {
  error = "cannot write " + given_ + ": " + std::strerror(err);
  return false;
}

void StagedFile::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool StagedFile::open(const std::string& target, std::string& error) {
  closeFile();
  if (temporary_) ::unlink(path_.c_str());
  temporary_ = false;
  given_ = target_ = path_ = target;
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    // A device or a pipe: the bytes go straight to it.
    fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    return fd_ >= 0 || fail(error, errno);
  }
  std::error_code ec;
  fs::path place(target);
  if (exists && fs::is_symlink(place, ec)) {
    fs::path real = fs::canonical(place, ec);
    if (!ec) place = real;
  }
  target_ = place.string();
  // Kept well below the 255 bytes a name may have, whatever the target's is.
  const std::string name = place.filename().string().substr(0, 200);
  path_ = (place.parent_path() / ("." + name + ".tmp-XXXXXX")).string();
  fd_ = ::mkstemp(path_.data());
  if (fd_ < 0) {
    const int err = errno;
    path_ = target;
    return fail(error, err);
  }
  temporary_ = true;
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
  ::fchmod(fd_, exists ? (st.st_mode & 07777) : (0666 & ~currentUmask()));
  return true;
}

bool StagedFile::write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) return fail(error, EBADF);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(error, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool StagedFile::commit(std::string& error) {
  if (fd_ < 0) return fail(error, EBADF);
  // A full disk may only show when the bytes go down (delayed allocation, network folders).
  if (temporary_ && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    return fail(error, errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return fail(error, errno);
  if (!temporary_) return true;
  if (::rename(path_.c_str(), target_.c_str()) != 0) return fail(error, errno);
  temporary_ = false;
  return true;
}

void StagedFile::keep() {
  closeFile();
  temporary_ = false;
}

}  // namespace engine
