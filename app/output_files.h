// A run's output files (the recording, screenshots): what they may not land on (the files the
// run reads), and a stream that writes a staged file.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/platform/staged_file.h"

namespace app {

/// The files and folders a run reads. An output naming one of them would replace it, so it is
/// refused before anything is written.
class ReadFiles {
 public:
  /// `file` (which need not exist yet), refused with `reason` ("it is the script").
  void addFile(std::string file, std::string reason);
  /// Everything inside `folder`, refused with `reason`.
  void addFolder(std::string folder, std::string reason);
  /// The save `prefs` and what lives beside it: SQLite's side files (`-wal`, `-shm`,
  /// `-journal`) and the lock file `<prefs>.lock`.
  void addSave(const std::string& prefs);
  /// Why writing `file` would replace a file the run reads, or "" when it would not.
  std::string clash(const std::string& file) const;

 private:
  struct Entry {
    std::string path;
    std::string reason;
    bool folder = false;
  };
  std::vector<Entry> entries_;
};

/// True when `a` and `b` name the same file: the same inode when both exist (links and other
/// spellings included), else the same name in the same folder, the folder's path resolved.
bool sameFile(const std::string& a, const std::string& b);
/// True when `file` is `folder` or lies inside it, both resolved as `sameFile` does.
bool insideFolder(const std::string& file, const std::string& folder);

/// An output stream writing `file` (an open staged file). `flush()` writes what is buffered at
/// once. The first failed write (a full disk) sets the stream's badbit and is kept in
/// `error()`; nothing more is written after it.
class StagedStream final : public std::ostream {
 public:
  explicit StagedStream(engine::StagedFile& file);
  const std::string& error() const { return buffer_.error; }

 private:
  struct Buffer final : std::streambuf {
    explicit Buffer(engine::StagedFile& f) : file(&f) {
      setp(bytes.data(), bytes.data() + bytes.size());
    }
    engine::StagedFile* file;
    std::array<char, 4096> bytes{};
    std::string error;
    bool drain();
    int_type overflow(int_type c) override;
    int sync() override;
  };
  Buffer buffer_;
};

}  // namespace app
