// The label font is looked up when the first label is drawn, not when the window starts: a
// painter that has drawn no label has not asked for a face nor opened a size.
#include "backends/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "backends/sdl/font.h"
#include "backends/sdl/painter.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

namespace {

/// Fontconfig's face, counting how often it is asked for.
class CountingFonts final : public sdl::FontSource {
 public:
  int asked = 0;
  const sdl::FontFace& labelFace() override {
    ++asked;
    return sdl::labelFace();
  }
};

class SoftwareTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    TTF_Quit();
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SoftwareTarget, APainterStartsWithoutLookingUpItsFont) {
  CountingFonts fonts;
  { sdl::Painter painter(renderer_, "", fonts); }
  EXPECT_EQ(fonts.asked, 0);
}

TEST_F(SoftwareTarget, TheFaceIsLookedUpOnceWhenTheFirstLabelIsDrawn) {
  CountingFonts fonts;
  sdl::TextCache cache(renderer_, fonts);
  EXPECT_EQ(fonts.asked, 0);
  EXPECT_EQ(cache.fontSizesOpen(), 0u);
  EXPECT_NE(cache.get(&fonts, "关卡", 24, 0, 0, 1).texture, nullptr);
  EXPECT_EQ(fonts.asked, 1);
  EXPECT_NE(cache.get(&fonts, "可乐", 24, 0, 0, 1).texture, nullptr);
  EXPECT_NE(cache.get(&fonts, "可乐", 30, 0, 0, 1).texture, nullptr);
  EXPECT_EQ(fonts.asked, 1);
  EXPECT_EQ(cache.fontSizesOpen(), 2u);  // each size opened when first drawn
}

/// A face of a file the test owns.
class FileFonts final : public sdl::FontSource {
 public:
  explicit FileFonts(sdl::FontFace face) : face_(std::move(face)) {}
  const sdl::FontFace& labelFace() override { return face_; }

 private:
  sdl::FontFace face_;
};

// Every size reads the face from one mapping of its file, taken with the first size: a size
// opened after the file has gone still opens.
TEST_F(SoftwareTarget, EverySizeOfTheFaceReadsTheOneMappingOfItsFile) {
  const sdl::FontFace& system = sdl::labelFace();
  ASSERT_FALSE(system.file.empty());
  namespace fs = std::filesystem;
  const fs::path copy = fs::temp_directory_path() / ("ff_font_" + std::to_string(getpid()));
  fs::copy_file(system.file, copy, fs::copy_options::overwrite_existing);
  FileFonts fonts({copy.string(), system.index, system.coversChinese});
  {
    sdl::FontSizes sizes(fonts);
    ASSERT_NE(sizes.at(20, 0), nullptr);
    fs::remove(copy);
    EXPECT_NE(sizes.at(31, 1), nullptr);
    EXPECT_NE(sizes.at(12, 2), nullptr);
    EXPECT_EQ(sizes.openCount(), 3u);
  }
  std::error_code ignored;
  fs::remove(copy, ignored);
}

}  // namespace

// The window starts the lookup as soon as it is open; asking for the face waits for that one
// lookup, and asking again (or starting again) finds the same face.
TEST(FontconfigFonts, APrefetchedLookupIsTheOneLookup) {
  sdl::FontSource& fonts = sdl::fontconfigFonts();
  fonts.prefetch();
  fonts.prefetch();
  const sdl::FontFace& face = fonts.labelFace();
  EXPECT_EQ(&face, &fonts.labelFace());
  EXPECT_EQ(&face, &sdl::labelFace());
  fonts.prefetch();
  EXPECT_EQ(&face, &fonts.labelFace());
  EXPECT_FALSE(face.file.empty());  // the build machine has fonts (scripts/setup.sh)
}
