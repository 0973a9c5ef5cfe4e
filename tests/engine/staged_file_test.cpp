// Staged files: what replaces a file through a link, a device, and what keeps the old mode.
#include "engine/platform/staged_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Writes files through StagedFile in a fresh temporary folder and checks what is left on disk once
// the object is gone. Bytes go to a temporary file beside the target, and one of three endings
// follows: a commit puts them in the target, keep leaves them under the temporary name, and
// destruction without either removes them. Links and devices are the targets where a plain rename
// would do damage.
class StagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ff-staged-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  static std::string text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the whole open, write, commit order. The && chain stops at the first step that fails, so
  // a failed write is not committed, and f is destroyed before the caller looks at the folder.
  static bool write(const std::string& target, const std::string& bytes) {
    engine::StagedFile f;
    std::string error;
    return f.open(target, error) && f.write(bytes, error) && f.commit(error);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(dir_)) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }

  fs::path dir_;
};

TEST_F(StagedFileTest, ALinkStaysALinkAndItsFileGetsTheBytesWithItsMode) {
  std::ofstream(file("real.txt")) << "old";
  // Set explicitly so that the later check does not depend on the umask the test runs under.
  fs::permissions(file("real.txt"), fs::perms(0640));
  fs::create_symlink(file("real.txt"), file("link.txt"));
  ASSERT_TRUE(write(file("link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(file("link.txt")));
  EXPECT_EQ(text(file("real.txt")), "new");
  EXPECT_EQ(fs::status(file("real.txt")).permissions(), fs::perms(0640));
  // The full listing also shows that no temporary file stays behind after a commit.
  EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(StagedFileTest, ADeviceIsWrittenDirectlyNotReplaced) {
  ASSERT_TRUE(write("/dev/null", "bytes"));
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  // Still a character device: a rename over the target would have left a regular file here.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(StagedFileTest, AKeptFileStaysUnderItsTemporaryNameAndTheTargetIsUntouched) {
  std::ofstream(file("rec.txt")) << "old";
  std::string path;
  {
    engine::StagedFile f;
    std::string error;
    ASSERT_TRUE(f.open(file("rec.txt"), error)) << error;
    ASSERT_TRUE(f.write("line\n", error)) << error;
    // Copied out because f ends with this block, and the file is examined after that.
    path = f.path();
    f.keep();
  }
  EXPECT_EQ(fs::path(path).parent_path(), dir_);
  EXPECT_TRUE(fs::path(path).filename().string().starts_with(".rec.txt.tmp-")) << path;
  EXPECT_EQ(text(path), "line\n");
  EXPECT_EQ(text(file("rec.txt")), "old");
  {
    engine::StagedFile dropped;  // neither committed nor kept: gone with the object
    std::string error;
    ASSERT_TRUE(dropped.open(file("shot.png"), error)) << error;
  }
  // The two are rec.txt and its kept temporary; shot.png was not created and its temporary is
  // gone.
  EXPECT_EQ(names().size(), 2u);
}

}  // namespace
