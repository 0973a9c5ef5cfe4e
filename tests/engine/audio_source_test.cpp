// Audio sources on both outputs: playback positions, loops, pauses, restarts, gains and starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/deferred_output.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "ports/audio_openal/openal_output.h"
#include "tests/support/tone_clip.h"

namespace {
using namespace engine;

// The engine step for frames(): 60 of them play one second at pitch 1, the whole length of the
// default tone.
constexpr double kFrame = 1.0 / 60.0;
// One frame plus the mixer's own rounding of a position to whole samples.
constexpr float kTolerance = 1.0f / 60.0f + 0.002f;

// Deferred: the OpenAL loopback behind the output that opens it at the first sound.
enum class Out { Silent, OpenAL, Deferred };

// The Deferred case hands over a factory that calls back into this function for the OpenAL output,
// so a device is made only once DeferredOutput runs the factory.
std::unique_ptr<AudioOutput> makeOutput(Out kind) {
  if (kind == Out::Silent) return std::make_unique<SilentOutput>();
  if (kind == Out::Deferred)
    return std::make_unique<DeferredOutput>([] { return makeOutput(Out::OpenAL); });
  // The final 0 keeps a value already set in the environment. This has to come before the open
  // below, which reads it when picking a driver.
  setenv("ALSOFT_DRIVERS", "null", 0);  // never probe a sound card
  std::string problem;
  auto out = openOpenALLoopback(44100, problem);
  // EXPECT does not end the function, so a failed open reports its reason here and a null output
  // is still returned.
  EXPECT_TRUE(out) << problem;
  return out;
}

std::shared_ptr<const AudioClip> tone(float seconds = 1.0f) {
  return testing_support::toneClip(seconds);
}

// Every TEST_P below runs once per output kind, so the three must agree on state and, within
// kTolerance, on position. Nothing plays in real time: a voice moves only when frames() steps the
// engine and the frame system passes that step on to the audio.
class AudioSourceTest : public ::testing::TestWithParam<Out> {
 protected:
  void SetUp() override {
    audio = std::make_unique<AudioSystem>(makeOutput(GetParam()));
    // The observer reads the name through the clip, so it relies on being called only for sources
    // that have one. The tests use the list to count starts.
    audio->setPlayObserver([this](const AudioSource& s) { started.push_back(s.clip->name); });
    // Unscaled time keeps sound running at its own rate whatever the game's time scale. The lambda
    // reads the audio member on each call, so no frame may run after a test has reset it.
    engine.addFrameSystem([this] { audio->update(engine.unscaledDeltaTime()); });
    engine.registerScene("Room", [](Scene& s) { s.create("Speaker"); });
    engine.start("Room");
    speaker = &engine.activeScene()->roots().front()->AddComponent<AudioSource>();
    speaker->playOnAwake = false;
    speaker->clip = tone();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }

  // Members are destroyed in reverse order, so the audio system goes before the engine and the
  // scene objects it owns. Sources therefore have to survive the loss of their system.
  Engine engine;
  std::unique_ptr<AudioSystem> audio;
  // Owned by the scene's Speaker object, not by the fixture.
  AudioSource* speaker = nullptr;
  std::vector<std::string> started;
};

TEST_P(AudioSourceTest, AClipPlaysToItsEndAndStops) {
  speaker->Play();
  EXPECT_TRUE(speaker->isPlaying());
  frames(30);
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_NEAR(speaker->time(), 0.5f, kTolerance);
  // 62 frames in all are about 1.03 s, two frames past the end of the 1 s tone, which leaves room
  // for rounding.
  frames(32);
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(speaker->time(), 0.0f);
}

TEST_P(AudioSourceTest, ALoopWrapsAround) {
  speaker->loop = true;
  speaker->Play();
  // 72 frames are 1.2 s, so a 1 s loop stands at 0.2 s in its second round.
  frames(72);
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_NEAR(speaker->time(), 0.2f, kTolerance);
}

TEST_P(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  speaker->Play();
  frames(12);
  speaker->Pause();
  const float held = speaker->time();
  EXPECT_NEAR(held, 0.2f, kTolerance);
  EXPECT_FALSE(speaker->isPlaying());
  frames(30);
  // Compared exactly, without a tolerance: a paused voice may not drift at all over the half
  // second.
  EXPECT_EQ(speaker->time(), held);
  speaker->UnPause();
  EXPECT_TRUE(speaker->isPlaying());
  frames(12);
  EXPECT_NEAR(speaker->time(), 0.4f, kTolerance);
}

TEST_P(AudioSourceTest, ASetPositionIsWhereTheNextPlayStartsAndPlayingAgainRestarts) {
  speaker->setTime(0.5f);
  EXPECT_FALSE(speaker->isPlaying());
  speaker->Play();
  // No frame has run since Play, so the narrow tolerance covers only the rounding to whole
  // samples.
  EXPECT_NEAR(speaker->time(), 0.5f, 0.002f);
  frames(6);
  EXPECT_NEAR(speaker->time(), 0.6f, kTolerance);
  // A second start on the same source replaces the first: one position, back at the start.
  speaker->Play();
  // The position set earlier served one start only: this one begins at 0, not at 0.5.
  EXPECT_NEAR(speaker->time(), 0.0f, 0.002f);
  frames(6);
  EXPECT_NEAR(speaker->time(), 0.1f, kTolerance);
  EXPECT_EQ(started, (std::vector<std::string>{"Tone", "Tone"}));
}

TEST_P(AudioSourceTest, AStartPastTheEndPlaysNothing) {
  speaker->setTime(1.5f);
  speaker->Play();
  EXPECT_FALSE(speaker->isPlaying());
}

TEST_P(AudioSourceTest, StopRewindsAndASourceWithoutAClipNeverStarts) {
  speaker->Play();
  frames(6);
  speaker->Stop();
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(speaker->time(), 0.0f);
  speaker->clip = nullptr;
  speaker->Play();
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(started.size(), 1u);
}

TEST_P(AudioSourceTest, TheDeviceGetsVolumeTimesGroupVolumePitchAndTheMasterVolume) {
  GameObject& groupObject = engine.activeScene()->create("Effects");
  auto& group = groupObject.AddComponent<AudioMixerGroup>();
  group.volume = 0.5f;
  speaker->outputAudioMixerGroup = &group;
  speaker->volume = 0.5f;
  speaker->pitch = 1.5f;
  speaker->Play();
  AudioOutput& out = audio->output();
  // 0.5 for the source times 0.5 for its group. Play hands this over at once, before any frame.
  EXPECT_FLOAT_EQ(out.gain(speaker->voiceId()), 0.25f);
  EXPECT_FLOAT_EQ(out.pitch(speaker->voiceId()), 1.5f);
  // Field changes reach the device by the end of the frame.
  group.volume = 1.0f;
  speaker->volume = 0.8f;
  frames(1);
  EXPECT_FLOAT_EQ(out.gain(speaker->voiceId()), 0.8f);
  AudioListener::setVolume(0);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // The master volume is a gain of its own on the output and needs no frame to arrive, unlike the
  // fields above.
  EXPECT_EQ(out.masterGain(), 0.0f);
  AudioListener::setVolume(1);
  EXPECT_EQ(out.masterGain(), 1.0f);
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndDisablingStops) {
  GameObject& o = engine.activeScene()->create("Radio");
  // Inactive first, so that the clip and loop are in place before the object wakes and the source
  // starts by itself.
  o.SetActive(false);
  auto& radio = o.AddComponent<AudioSource>();
  radio.clip = tone();
  radio.loop = true;
  EXPECT_FALSE(radio.isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(radio.isPlaying());
  o.SetActive(false);
  EXPECT_FALSE(radio.isPlaying());
  EXPECT_EQ(started, (std::vector<std::string>{"Tone"}));
}

TEST_P(AudioSourceTest, SourcesOutliveTheirSystemAndPlayOnTheNextOne) {
  speaker->loop = true;
  speaker->Play();
  audio.reset();  // the backend goes before the scene's objects do
  EXPECT_FALSE(speaker->isPlaying());
  AudioSystem next(std::make_unique<SilentOutput>());
  // The source last played on a voice of the destroyed system, so it has to get one from the new
  // system here.
  speaker->Play();
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_EQ(&AudioSystem::current(), &next);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         ::testing::Values(Out::Silent, Out::OpenAL, Out::Deferred),
                         [](const auto& info) {
                           return std::string(info.param == Out::Silent   ? "Silent"
                                              : info.param == Out::OpenAL ? "OpenAL"
                                                                          : "Deferred");
                         });

TEST(AudioSourceFields, TheInspectorReadsAndWritesPositionPlayingAndClip) {
  Engine engine;
  AudioSystem audio(std::make_unique<SilentOutput>());
  engine.registerScene("Room", [](Scene& s) { s.create("Speaker"); });
  engine.start("Room");
  auto& speaker = engine.activeScene()->roots().front()->AddComponent<AudioSource>();
  speaker.clip = tone();
  EXPECT_EQ(readField(speaker, "clip").text, "sounds/Tone");
  EXPECT_EQ(readField(speaker, "isPlaying").text, "False");
  // Set while stopped, so it becomes the start of the playback that the next write begins. No
  // frame runs in between, and the time still reads 0.25 exactly.
  EXPECT_EQ(writeField(speaker, "time", "0.25", nullptr), "");
  EXPECT_EQ(writeField(speaker, "isPlaying", "True", nullptr), "");
  EXPECT_TRUE(speaker.isPlaying());
  EXPECT_EQ(readField(speaker, "time").text, "0.25");
  EXPECT_EQ(writeField(speaker, "clip", "null", nullptr), "");
  EXPECT_EQ(speaker.clip, nullptr);
}

}  // namespace

// The device opens at the first sound and takes every voice as it stood; nothing before it.
TEST(DeferredOutput, OpensTheDeviceAtTheFirstSoundWithTheVoicesAsTheyStand) {
  // Counts the factory's runs: 0 until a real voice plays, then 1 for good.
  int opened = 0;
  DeferredOutput out([&] {
    ++opened;
    return std::make_unique<SilentOutput>();
  });
  const VoiceId music = out.createVoice(), click = out.createVoice();
  out.setClip(music, tone(2.0f));
  out.setGain(music, 0.25f);
  out.setPitch(music, 1.5f);
  out.setLooping(music, true);
  out.setClip(click, tone(0.1f));
  out.setMasterGain(0.5f);
  out.pause(music);  // nothing plays yet: all of these leave the voices stopped
  out.seek(music, 1.0f);
  out.advance(1.0);
  out.play(0, 0);  // no such voice: opens nothing
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(out.device(), nullptr);
  EXPECT_EQ(out.state(music), VoiceState::Stopped);
  EXPECT_FLOAT_EQ(out.gain(music), 0.25f);

  out.play(music, 0.5f);
  ASSERT_EQ(opened, 1);
  ASSERT_NE(out.device(), nullptr);
  EXPECT_EQ(out.state(music), VoiceState::Playing);
  // The start given to play wins over the earlier seek to 1.0.
  EXPECT_FLOAT_EQ(out.position(music), 0.5f);
  EXPECT_FLOAT_EQ(out.gain(music), 0.25f);
  EXPECT_FLOAT_EQ(out.pitch(music), 1.5f);
  // Asked of the device itself, to show that a gain set before it existed was passed on.
  EXPECT_FLOAT_EQ(out.device()->masterGain(), 0.5f);
  out.advance(2.0);  // 0.5 + 2 s at pitch 1.5 wraps the 2 s loop: it goes on
  // 0.5 + 2 * 1.5 is 3.5 s, past the end of a 2 s clip, so a voice whose looping flag had been
  // lost on opening would have stopped.
  EXPECT_EQ(out.state(music), VoiceState::Playing);
  EXPECT_EQ(out.state(click), VoiceState::Stopped);
  out.play(click, 0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(out.state(click), VoiceState::Playing);
  out.destroyVoice(click);
  // A destroyed voice may still be asked for its state and reads as stopped.
  EXPECT_EQ(out.state(click), VoiceState::Stopped);
}
