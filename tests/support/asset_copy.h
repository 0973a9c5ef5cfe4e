// An --assets folder that is the packaged one but for one file a test writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_script.h"

namespace testing_support {

/// The packaged asset at `relative` ("levels/level1.json"), as bytes.
inline std::string packagedAsset(const std::string& relative) {
  std::ostringstream text;
  text << std::ifstream(std::filesystem::path(FF_DEFAULT_ASSETS) / relative, std::ios::binary)
              .rdbuf();
  return text.str();
}

/// An assets folder in `dir` whose file `relative` holds `bytes`; everything else in it links to
/// the packaged assets. Returns the folder's path.
inline std::string assetsWith(const TempDir& dir, const std::string& relative,
                              const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(dir.path()) / "assets";
  fs::path from(FF_DEFAULT_ASSETS), to = root;
  fs::create_directories(root);
  // Down the path to the file: each folder on the way is made, its other entries linked.
  for (const fs::path& part : fs::path(relative)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
      if (entry.path().filename() != part)
        fs::create_symlink(entry.path(), to / entry.path().filename());
    from /= part;
    to /= part;
    if (fs::is_directory(from)) fs::create_directory(to);
  }
  std::ofstream(to, std::ios::binary) << bytes;
  return root.string();
}

}  // namespace testing_support
