// One running copy of the game per save: a lock file beside the save, held while the game runs.
#pragma once

#include <string>

namespace engine {

/// Holds an exclusive lock on "<save>.lock" (beside the file a link to the save points at) for its
/// lifetime. The system lets go of it when the
/// process ends in any way (a kill included), so a crashed copy never keeps the save from the
/// next one. The lock file itself stays; it holds the process id of the copy that has it.
class SaveLock {
 public:
  /// Tries to take the lock for the save at `savePath` without waiting.
  explicit SaveLock(const std::string& savePath);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  /// False when another running copy holds the save; `problem()` then says which.
  bool held() const { return held_; }
  /// Why the lock is not held ("" when it is). A folder where no lock file can be made is no
  /// conflict: such a save cannot take writes either, so `held()` is true and this says why.
  const std::string& problem() const { return problem_; }
  /// The lock file's path.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string problem_;
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace engine
