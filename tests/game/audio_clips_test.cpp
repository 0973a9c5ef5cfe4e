// The game's own clips: one per sound name and the manager's theme, small mono WAVs, and a coin
// jingle that is silent before 1.5 s and sounds right after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace {

// Loads the packaged clips from the default assets folder and inspects their decoded samples
// directly, with no engine or playback involved. One parameterised test holds each clip to the
// same format, length and loudness limits. The other tests check the silent lead of the coin
// jingle, and that loading shares one clip per file and warns when there is none. Each test sets
// the resource root itself, since the root is process-wide.
class Clip : public ::testing::TestWithParam<std::string> {};

TEST_P(Clip, IsAShortMonoClipOfOurOwn) {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  auto clip = engine::AudioClip::Load("sounds/" + GetParam());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, GetParam());
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->frequency, 22050);
  EXPECT_GT(clip->length(), 0.03f);
  EXPECT_LT(clip->length(), 4.0f);
  int peak = 0;
  // Widened to int before abs, so a sample of -32768 counts as 32768 and fails the upper limit
  // below.
  for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 4000);   // audible
  EXPECT_LT(peak, 32767);  // not clipped
}

INSTANTIATE_TEST_SUITE_P(Sounds, Clip,
                         ::testing::Values("Click", "button", "BoxOpen", "FridgeOpen",
                                           "FridgeClose", "heavy", "Coins", "Theme"),
                         [](const auto& info) { return info.param; });

TEST(CoinsClip, IsSilentUntilOneAndAHalfSecondsAndSoundsFromThere) {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  auto clip = engine::AudioClip::Load("sounds/Coins");
  ASSERT_TRUE(clip);
  EXPECT_GE(clip->length(), 2.0f);
  // 22050 x 3 / 2 = 33075 samples. With one channel a sample index is also a frame index, so this
  // is exactly 1.5 s.
  const size_t lead = 22050 * 3 / 2;
  for (size_t i = 0; i < lead; ++i) ASSERT_EQ(clip->samples[i], 0) << "sample " << i;
  int peak = 0;
  for (size_t i = lead; i < lead + 2205; ++i)  // the first tenth of a second after the lead
    peak = std::max(peak, std::abs(static_cast<int>(clip->samples[i])));
  EXPECT_GT(peak, 4000);
}

TEST(ClipLoading, AMissingClipWarnsAndTheSameFileIsLoadedOnce) {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  auto a = engine::AudioClip::Load("sounds/heavy");
  auto b = engine::AudioClip::Load("sounds/heavy.wav");
  // Comparing addresses shows that both spellings, with and without the extension, give one shared
  // clip and not two equal copies.
  EXPECT_EQ(a.get(), b.get());
  std::vector<std::string> lines;
  // Installed after the successful loads, so the list holds what the missing clip alone reports.
  engine::ScopedLogSink sink([&](std::string_view ch, std::string_view t) {
    lines.push_back("[" + std::string(ch) + "] " + std::string(t));
  });
  EXPECT_EQ(engine::AudioClip::Load("sounds/Nothing"), nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"[warning] audio: no clip at sounds/Nothing"});
}

}  // namespace
