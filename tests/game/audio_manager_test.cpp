// The sound manager: the switch, lookup by name, variance, the coin offset, restarts and the one
// manager that outlives scene loads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "engine/prefs/pref_store.h"
#include "tests/game/audio_world.h"

namespace {
using audio_test::World;

// Drives the sound manager inside a whole test World and judges it by three things: the captured
// log lines, the state of the audio sources and the stored "Sound" preference. The manager's
// isSoundPlay flag decides whether Play does anything; reading the switch refreshes that flag from
// the preference, while writing it also stores the value and starts or stops the manager's own
// source. Tests that need just the flag set the field directly, which leaves the preference and
// the theme alone. The names here match the records in the scene data.
const std::vector<std::string> kNames = {"Click",       "button", "BoxOpen", "FridgeOpen",
                                         "FridgeClose", "heavy",  "Coins"};

// How the switch got to "off" before the plays.
enum class Off { NeverReadOrWritten, ReadAsStoredZero, WrittenOff };

class SwitchOff : public ::testing::TestWithParam<Off> {};

TEST_P(SwitchOff, PlayDoesNoLookupAndSaysNothing) {
  World w;
  w.frames(1);
  if (GetParam() == Off::ReadAsStoredZero) {
    // Storing the value is not enough by itself: the read on the next line carries it into the
    // manager's flag.
    w.engine.prefs().setInt("Sound", 0);
    EXPECT_FALSE(w.manager().IsSoundPlay());
  } else if (GetParam() == Off::WrittenOff) {
    w.manager().IsSoundPlay(false);
  }
  // Drops whatever start-up and the switch itself logged, so that the check below covers the plays
  // alone.
  w.lines.clear();
  for (const std::string& name : kNames) w.manager().Play(name);
  // With the switch off even an unknown name gives no warning, which shows that Play returns
  // before it looks the name up.
  w.manager().Play("NoSuchSound");
  w.frames(2);
  EXPECT_TRUE(w.lines.empty()) << w.joined();
  for (const std::string& name : kNames) EXPECT_FALSE(w.sound(name).source->isPlaying()) << name;
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchOff,
                         ::testing::Values(Off::NeverReadOrWritten, Off::ReadAsStoredZero,
                                           Off::WrittenOff),
                         [](const auto& info) {
                           switch (info.param) {
                             case Off::NeverReadOrWritten:
                               return std::string("NeverReadOrWritten");
                             case Off::ReadAsStoredZero:
                               return std::string("ReadAsStoredZero");
                             default:
                               return std::string("WrittenOff");
                           }
                         });

TEST(AudioManager, WithTheSwitchOnEachNamePlaysItsOwnRecordAndAnUnknownNameWarns) {
  World w;
  w.frames(1);
  // This read is also set-up: it turns the manager's flag on, and without it the plays below would
  // do nothing, as in the NeverReadOrWritten case.
  EXPECT_TRUE(w.manager().IsSoundPlay());  // nothing stored reads as on
  w.lines.clear();
  for (const std::string& name : kNames) {
    w.manager().Play(name);
    EXPECT_TRUE(w.sound(name).source->isPlaying()) << name;
    EXPECT_EQ(w.sound(name).source->clip->name, name);
  }
  w.manager().Play("click");  // names compare exactly
  w.manager().Play("NoSuchSound");
  std::vector<std::string> expected;
  for (const std::string& name : kNames) expected.push_back("[audio] play " + name);
  expected.push_back("[warning] Sound: click not found!");
  expected.push_back("[warning] Sound: NoSuchSound not found!");
  // Comparing the whole list proves one line per play in call order, and that nothing else, such
  // as the theme, was started.
  EXPECT_EQ(w.lines, expected);
}

TEST(AudioManager, OnlyCoinsStartsOneAndAHalfSecondsIn) {
  World w;
  w.frames(1);
  w.manager().IsSoundPlay(true);
  for (const std::string& name : kNames) {
    w.manager().Play(name);
    // No frame runs between Play and this check, so the time is the starting offset itself.
    EXPECT_NEAR(w.sound(name).source->time(), name == "Coins" ? 1.5f : 0.0f, 0.001f) << name;
  }
  w.frames(30);  // half a second of the jingle, at the pitch it drew
  engine::AudioSource& coins = *w.sound("Coins").source;
  EXPECT_TRUE(coins.isPlaying());
  // Playback time advances at the drawn pitch: a pitch of 1.04 gives 1.5 + 0.5 x 1.04 = 2.02 after
  // 30 frames.
  EXPECT_NEAR(coins.time(), 1.5f + 0.5f * coins.pitch, 0.01f);
}

TEST(AudioManager, ZeroVarianceGivesExactlyTheRecordsVolumeAndPitch) {
  World w;
  w.frames(1);
  w.manager().isSoundPlay = true;
  game::Sound& s = w.sound("heavy");
  s.volume = 0.6f;
  s.pitch = 1.2f;
  s.volumeVariance = 0;
  s.pitchVariance = 0;
  for (int i = 0; i < 5; ++i) {
    w.manager().Play("heavy");
    // Exact equality is right here, since a variance of zero multiplies the record's value by
    // exactly 1.
    EXPECT_EQ(s.source->volume, 0.6f);
    EXPECT_EQ(s.source->pitch, 1.2f);
  }
  // Looks past the source's fields to the voice in the output, to show that the values reach what
  // is mixed.
  engine::AudioOutput& out = w.engine.audio()->output();
  EXPECT_FLOAT_EQ(out.gain(s.source->voiceId()), 0.6f);
  EXPECT_FLOAT_EQ(out.pitch(s.source->voiceId()), 1.2f);
}

TEST(AudioManager, VarianceDrawsVolumeThenPitchFromTheSharedGenerator) {
  World w;
  w.frames(1);
  w.manager().isSoundPlay = true;
  game::Sound& s = w.sound("Click");  // the defaults: 0.75 ± 0.05 × 0.75, 1 ± 0.05
  std::set<float> volumes;
  for (int i = 0; i < 200; ++i) {
    engine::Random::seed(1000 + i);
    w.manager().Play("Click");
    // Seeding again with the same number replays the draws Play has just made. The first must
    // match the volume and the second the pitch, so swapping the two draws, or adding one before
    // them, breaks the test.
    engine::Random::seed(1000 + i);
    const float a = engine::Random::Range(-0.05f, 0.05f);
    const float b = engine::Random::Range(-0.05f, 0.05f);
    ASSERT_EQ(s.source->volume, 0.75f * (1 + a));
    ASSERT_EQ(s.source->pitch, 1.0f * (1 + b));
    // The limits are the record's value times 0.95 and 1.05: 0.75 x 0.95 = 0.7125 and 0.75 x 1.05
    // = 0.7875.
    ASSERT_GE(s.source->volume, 0.7125f);
    ASSERT_LE(s.source->volume, 0.7875f);
    ASSERT_GE(s.source->pitch, 0.95f);
    ASSERT_LE(s.source->pitch, 1.05f);
    volumes.insert(s.source->volume);
  }
  EXPECT_GT(volumes.size(), 150u);  // new values at every play
}

TEST(AudioManager, PlayingARecordAgainRestartsItsOneSource) {
  World w;
  w.frames(1);
  w.manager().isSoundPlay = true;
  // Counted before the first play, so that a source added by any later play would show as a
  // difference.
  const size_t sources = w.manager().gameObject().components().size();
  engine::AudioSource& src = *w.sound("FridgeOpen").source;
  w.manager().Play("FridgeOpen");
  w.frames(12);
  // Twelve frames are 0.2 s, scaled by the drawn pitch; the tolerance is a little over one frame
  // of 1/60 s.
  EXPECT_NEAR(src.time(), 0.2f * src.pitch, 0.02f);
  w.manager().Play("FridgeOpen");
  EXPECT_NEAR(src.time(), 0.0f, 0.001f);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(w.manager().gameObject().components().size(), sources);
  EXPECT_EQ(w.count("[audio] play FridgeOpen"), 2);
}

TEST(AudioManager, RecordsGetTheirOwnSourcesFromTheSceneData) {
  World w;
  // No frame is run first: the records must have their sources by the time the World is built.
  game::AudioManager& m = w.manager();
  ASSERT_EQ(m.sounds.size(), kNames.size());
  ASSERT_TRUE(m.audioSource);
  EXPECT_EQ(m.audioSource->clip->name, "Theme");
  EXPECT_TRUE(m.mixerGroup);
  for (const game::Sound& s : m.sounds) {
    ASSERT_TRUE(s.source) << s.name;
    // A record sharing the manager's own source would cut off the theme whenever it played.
    EXPECT_NE(s.source.get(), m.audioSource.get());
    EXPECT_EQ(&s.source->gameObject(), &m.gameObject());
    EXPECT_FALSE(s.source->playOnAwake);
    EXPECT_EQ(s.source->clip, s.clip);
    EXPECT_EQ(s.source->loop, s.loop);
    EXPECT_EQ(s.source->outputAudioMixerGroup.get(), m.mixerGroup.get());
  }
}

TEST(AudioManager, TheFirstManagerOutlivesSceneLoadsWithItsSwitchAndPlayingSources) {
  World w;
  w.frames(1);
  // The address is kept to tell a surviving manager from a new one that took its place.
  game::AudioManager* first = &w.manager();
  first->IsSoundPlay(true);  // starts the manager's own source
  first->Play("Coins");
  // Loads two different scenes and then one of them again, with frames after each load so that the
  // newcomers can start and remove themselves. Only four frames pass, about 0.07 s, so the jingle
  // is still sounding at the checks.
  w.run("load MainMenu\nframes 1\nload health\nframes 2\nload health\nframes 1\n");
  EXPECT_EQ(game::AudioManager::instance.get(), first);
  EXPECT_TRUE(first->isSoundPlay);
  EXPECT_TRUE(first->audioSource->isPlaying());
  EXPECT_TRUE(w.sound("Coins").source->isPlaying());
  EXPECT_GT(w.sound("Coins").source->time(), 1.5f);
  // Still the one start from the switch above: neither the loads nor the later managers began the
  // theme again.
  EXPECT_EQ(w.count("[audio] play Theme"), 1);
  // The later scenes' managers removed their objects: one manager object is left.
  int managers = 0;
  w.engine.forEachObject([&](engine::GameObject& o) {
    managers += o.GetComponent<game::AudioManager>() != nullptr;
    return true;
  });
  EXPECT_EQ(managers, 1);
  // The manager's object now belongs to the persistent scene, which is why replacing the active
  // scene leaves it alone.
  EXPECT_EQ(first->gameObject().scene(), &w.engine.persistentScene());
}

TEST(AudioManager, TheSwitchIsStoredAndStartsOrStopsTheManagersOwnSource) {
  World w;
  w.frames(1);
  game::AudioManager& m = w.manager();
  // Any stored value other than zero reads as on, negative ones included. The preference is
  // changed behind the manager's back, so each read has to fetch it afresh.
  for (auto [stored, on] : {std::pair{0, false}, {1, true}, {5, true}, {-1, true}}) {
    w.engine.prefs().setInt("Sound", stored);
    EXPECT_EQ(m.IsSoundPlay(), on) << stored;
    EXPECT_EQ(m.isSoundPlay, on) << stored;
  }
  EXPECT_FALSE(m.audioSource->isPlaying());  // reading starts nothing
  m.IsSoundPlay(true);
  // The fallback of -1 tells a missing entry from a stored 0 or 1.
  EXPECT_EQ(w.engine.prefs().getInt("Sound", -1), 1);
  EXPECT_TRUE(m.audioSource->isPlaying());
  w.frames(30);
  m.IsSoundPlay(true);  // already playing: not started again
  EXPECT_EQ(w.count("[audio] play Theme"), 1);
  // About half a second has passed since the first start; a restart by the second call would have
  // put the time back near zero.
  EXPECT_GT(m.audioSource->time(), 0.4f);
  m.IsSoundPlay(false);
  EXPECT_EQ(w.engine.prefs().getInt("Sound", -1), 0);
  EXPECT_FALSE(m.audioSource->isPlaying());
  m.IsSoundPlay(true);
  EXPECT_EQ(w.count("[audio] play Theme"), 2);
}

TEST(AudioManager, PauseHoldsARecordWhateverTheSwitchAndWarnsForUnknownNames) {
  World w;
  w.frames(1);
  game::AudioManager& m = w.manager();
  m.isSoundPlay = true;
  m.Play("Coins");
  w.frames(6);
  // Turns the flag off while the jingle plays on, so that Pause is seen to work where Play would
  // return at once.
  m.isSoundPlay = false;
  m.Pause("Coins");
  engine::AudioSource& src = *w.sound("Coins").source;
  const float held = src.time();
  EXPECT_FALSE(src.isPlaying());
  w.frames(10);
  // Compared exactly: a paused source must not move at all over the ten frames.
  EXPECT_EQ(src.time(), held);
  m.Pause("Nothing");
  // The switch is still off here, so Pause, unlike Play, looks the name up and warns regardless.
  EXPECT_TRUE(w.has("[warning] Sound: Nothing not found!"));
}

}  // namespace
