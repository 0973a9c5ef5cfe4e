// Files written whole or not at all: under a temporary name beside the target, renamed onto it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// A file written under a temporary name in its target's folder (`.<name>.tmp-XXXXXX`, made
/// with mkstemp) and renamed onto the target once complete, so the target holds either its old
/// bytes or all the new ones, never a part. A target that is a link is replaced where the link
/// points (the link stays); one that is a device or a pipe (`/dev/stdout`) is written directly,
/// since a rename would replace the device itself. The new file has the old one's permissions,
/// or those a new file gets (0666 less the umask).
class StagedFile {
 public:
  StagedFile() = default;
  /// Removes the temporary file unless it was committed or kept.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  /// Creates the temporary file for `target`; false with `error` ("cannot write TARGET: why").
  bool open(const std::string& target, std::string& error);
  /// Writes all of `bytes`; false with `error` set (a full disk, a file size limit).
  bool write(std::string_view bytes, std::string& error);
  /// Puts the written bytes on the disk and renames the temporary file onto the target; false
  /// with `error` set and the target as it was (the temporary file goes with this object,
  /// unless kept).
  bool commit(std::string& error);
  /// Closes the file and leaves the temporary file where it is, under `path()`.
  void keep();

  bool isOpen() const { return fd_ >= 0; }
  /// The file the bytes go to: the temporary file, or the target when it is written directly.
  const std::string& path() const { return path_; }
  /// The file that gets the bytes at the end, links resolved.
  const std::string& target() const { return target_; }

 private:
  bool fail(std::string& error, int err) const;
  void closeFile();

  int fd_ = -1;
  std::string given_;   ///< the target as the caller named it (for messages)
  std::string target_;  ///< links resolved
  std::string path_;
  bool temporary_ = false;  ///< a temporary file exists that this object removes
};

}  // namespace engine
