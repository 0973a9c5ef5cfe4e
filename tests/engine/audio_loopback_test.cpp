// The loopback output's clock: a voice moves by exactly the time it was advanced while it
// played, whatever the step and however long nothing played before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"
#include "ports/audio_openal/openal_output.h"
#include "tests/support/tone_clip.h"

namespace {
using namespace engine;

constexpr int kRate = 44100;
// One sample of the mix, and a float's rounding of a position near a second.
constexpr double kOneSample = 1.0 / kRate + 1e-6;

std::unique_ptr<AudioOutput> loopback() {
  setenv("ALSOFT_DRIVERS", "null", 0);  // never probe a sound card
  std::string problem;
  auto out = openOpenALLoopback(kRate, problem);
  EXPECT_TRUE(out) << problem;
  return out;
}

std::shared_ptr<const AudioClip> tone(float seconds = 1.0f) {
  return testing_support::toneClip(seconds);
}

class LoopbackClock : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    out = loopback();
    ASSERT_TRUE(out);
  }
  VoiceId voice(float seconds) {
    VoiceId v = out->createVoice();
    out->setClip(v, tone(seconds));
    return v;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) out->advance(GetParam());
  }
  // Steps of the current size that fit in `seconds`.
  int stepsIn(double seconds) const { return static_cast<int>(seconds / GetParam()); }

  std::unique_ptr<AudioOutput> out;
};

TEST_P(LoopbackClock, AVoiceMovesByEveryStepAfterALongSilence) {
  const double dt = GetParam();
  VoiceId speaker = voice(3.0f);
  VoiceId blip = voice(0.05f);
  // Something plays and is stopped, something else runs out by itself, then a long silence.
  out->play(speaker, 0);
  steps(6);
  out->stop(speaker);
  out->play(blip, 0);
  steps(stepsIn(10.0));
  ASSERT_EQ(out->state(blip), VoiceState::Stopped);

  out->play(speaker, 0);
  const int n = stepsIn(0.75);
  steps(n);
  EXPECT_NEAR(out->position(speaker), n * dt, kOneSample);
  // A pause through another silence holds the position; the voice then goes on from it.
  out->pause(speaker);
  steps(stepsIn(5.0));
  EXPECT_NEAR(out->position(speaker), n * dt, kOneSample);
  out->resume(speaker);
  const int m = stepsIn(0.5);
  steps(m);
  EXPECT_NEAR(out->position(speaker), (n + m) * dt, kOneSample);
}

TEST_P(LoopbackClock, APausedVoiceHoldsWhileAnotherPlays) {
  const double dt = GetParam();
  VoiceId held = voice(3.0f);
  VoiceId other = voice(3.0f);
  out->play(held, 0);
  const int before = stepsIn(0.2);
  steps(before);
  out->pause(held);
  const float at = out->position(held);
  EXPECT_NEAR(at, before * dt, kOneSample);

  out->play(other, 0);
  const int n = stepsIn(1.0);
  steps(n);
  EXPECT_EQ(out->state(held), VoiceState::Paused);
  EXPECT_EQ(out->position(held), at);
  EXPECT_NEAR(out->position(other), n * dt, kOneSample);
  out->resume(held);
  const int m = stepsIn(0.5);
  steps(m);
  EXPECT_NEAR(out->position(held), (before + m) * dt, kOneSample);
  EXPECT_NEAR(out->position(other), (n + m) * dt, kOneSample);
}

// The frame step, a slow frame, a step that is no whole number of samples (the fraction must
// carry over) and one longer than the mixer renders at once.
INSTANTIATE_TEST_SUITE_P(Steps, LoopbackClock,
                         ::testing::Values(1.0 / 60.0, 1.0 / 30.0, 0.013, 0.1),
                         [](const auto& info) {
                           return "Step" + std::to_string(static_cast<int>(info.index));
                         });

}  // namespace
