// Packaged resources by path: extensions found, paths outside the assets folder refused.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>

#include "engine/platform/random.h"
#include "engine/platform/resources.h"

namespace {
using engine::Resources;

// Gives each fixture test its own temporary folder tree, points the loader's process-wide root at
// the assets folder inside it and asks for text and sprites by path. Because that root is shared
// state, it is saved before the change and put back before the tree is deleted. The random
// generator test at the end touches no files and goes without the fixture.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so the template has to be a writable
    // string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "ff-res-XXXXXX").string();
    base_ = mkdtemp(tmpl.data());
    root_ = base_ / "assets";
    std::filesystem::create_directories(root_ / "My");
    std::ofstream(root_ / "My" / "lang") << "a=b=c";
    std::ofstream(root_ / "My" / "note.txt") << "hello";
    // A real file one level above the root: note.txt is found without its extension, so
    // "../outside" would load too if the path were merely joined on.
    std::ofstream(base_ / "outside.txt") << "secret";
    previous_ = Resources::root();
    Resources::setRoot(root_.string());
  }
  void TearDown() override {
    Resources::setRoot(previous_);
    std::filesystem::remove_all(base_);
  }
  std::filesystem::path base_;
  std::filesystem::path root_;
  std::string previous_;
};

TEST_F(ResourcesTest, FindsTextWithOrWithoutItsExtension) {
  EXPECT_EQ(Resources::loadText("My/lang").value_or("-"), "a=b=c");
  EXPECT_EQ(Resources::loadText("My/note").value_or("-"), "hello");
  EXPECT_FALSE(Resources::loadText("My/absent"));
  EXPECT_FALSE(Resources::loadSprite("My/absent"));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
  for (const char* path : {"../outside", "My/../../outside", "/etc/passwd", ""})
    EXPECT_FALSE(Resources::loadText(path)) << path;
}

TEST(SharedRandom, SeedRepeatsTheSequenceAndRangesStayInBounds) {
  engine::Random::seed(42);
  int first[8];
  for (int& v : first) v = engine::Random::Range(0, 6);
  engine::Random::seed(42);
  for (int v : first) EXPECT_EQ(engine::Random::Range(0, 6), v);
  // One bucket for each of 0 to 5. The integer range leaves its upper end out, and the ASSERTs end
  // the test before a stray value could index past the array.
  int hits[6] = {};
  for (int i = 0; i < 6000; ++i) {
    int v = engine::Random::Range(0, 6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++hits[v];
    float f = engine::Random::Range(-0.05f, 0.05f);
    ASSERT_GE(f, -0.05f);
    ASSERT_LE(f, 0.05f);
  }
  for (int h : hits) EXPECT_GT(h, 800);       // about 1000 each
  EXPECT_EQ(engine::Random::Range(3, 3), 3);  // an empty range gives its start
}

}  // namespace
