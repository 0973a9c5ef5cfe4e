// The music switch: the stored "music" entry sets the master volume and the shown icon every
// frame; the settings panel's buttons store 0 or 1; other values change nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/services/music_manager.h"
#include "tests/game/audio_world.h"

namespace {
using audio_test::World;

// A snapshot of what the switch controls, taken between frames so a test can compare before and
// after. A default one has volume 0 and both icons hidden.
struct State {
  float volume;
  bool onShown, offShown;
};

// Reads the switch of the active scene, so a scene holding Canvas/MusicManager must be loaded
// first. When it is missing, the expectation records the failure and a default State goes back,
// which keeps the test from going through a null pointer.
State state(World& w) {
  engine::GameObject* o = w.engine.activeScene()->findPath("Canvas/MusicManager");
  auto* music = o ? o->GetComponent<game::MusicManager>() : nullptr;
  EXPECT_NE(music, nullptr);
  if (!music) return {};
  return {engine::AudioListener::volume(), music->music_on->activeSelf(),
          music->music_off->activeSelf()};
}

TEST(MusicSwitch, AFreshStoreGetsMusicOnWhenTheSwitchIsCreated) {
  World w;
  EXPECT_FALSE(w.engine.prefs().hasKey("music"));  // the notice scene has no switch
  w.run("load MainMenu\nframes 1\n");
  // The fallback of -1 tells a missing entry from a stored 0 or 1.
  EXPECT_EQ(w.engine.prefs().getInt("music", -1), 1);
  State s = state(w);
  EXPECT_EQ(s.volume, 1.0f);
  EXPECT_TRUE(s.onShown);
  EXPECT_FALSE(s.offShown);
}

TEST(MusicSwitch, AStoredValueIsKeptAtCreationAndAppliedEveryFrame) {
  World w;
  // Stored before the scene loads, because creating the switch writes 1 when the entry is absent.
  w.engine.prefs().setInt("music", 0);
  w.run("load MainMenu\nframes 1\n");
  EXPECT_EQ(w.engine.prefs().getInt("music", -1), 0);
  State s = state(w);
  EXPECT_EQ(s.volume, 0.0f);
  EXPECT_FALSE(s.onShown);
  EXPECT_TRUE(s.offShown);
  // Other code changing the volume or icons is undone at the next frame.
  engine::AudioListener::setVolume(1);
  w.run("set music_on activeSelf True\nframes 1\n");
  s = state(w);
  EXPECT_EQ(s.volume, 0.0f);
  EXPECT_FALSE(s.onShown);
}

TEST(MusicSwitch, AValueOtherThanZeroOrOneLeavesVolumeAndIconsAsTheyWere) {
  for (int before : {0, 1}) {
    World w;
    w.engine.prefs().setInt("music", before);
    w.run("load MainMenu\nframes 1\n");
    const State was = state(w);
    for (int other : {2, -1, 100}) {
      w.engine.prefs().setInt("music", other);
      // Several frames, since the switch acts on each one: a slow drift would show as well as a
      // single change.
      w.frames(3);
      State now = state(w);
      EXPECT_EQ(now.volume, was.volume) << before << " then " << other;
      EXPECT_EQ(now.onShown, was.onShown) << before << " then " << other;
      EXPECT_EQ(now.offShown, was.offShown) << before << " then " << other;
    }
  }
}

TEST(MusicSwitch, TheSettingsButtonsStoreTheirArgumentAndTheNextFrameAppliesIt) {
  World w;
  // The panel is opened first so that its buttons can be clicked. No "frames" command follows the
  // click, yet the new volume is expected right away, so the test relies on the click command
  // reaching the frame that applies the value.
  w.run(
      "load MainMenu\nframes 1\n"
      "set SettingsPanel activeSelf True\n"
      "click music_on\n");  // the shown icon: music is on, pressing turns it off
  EXPECT_EQ(w.engine.prefs().getInt("music", -1), 0);
  State s = state(w);
  EXPECT_EQ(s.volume, 0.0f);
  EXPECT_TRUE(s.offShown);
  // With 0 stored, music_off is the icon on show, and pressing it stores 1 again.
  w.run("click music_off\n");
  EXPECT_EQ(w.engine.prefs().getInt("music", -1), 1);
  EXPECT_EQ(state(w).volume, 1.0f);
}

TEST(MusicSwitch, ABoundArgumentThatIsNotANumberIsReportedAndNotStored) {
  World w;
  w.run("load MainMenu\nframes 1\nset SettingsPanel activeSelf True\n");
  auto* button = w.engine.activeScene()
                     ->findPath("Canvas/SettingsPanel/MusicSwitch/music_on")
                     ->GetComponent<engine::Button>();
  // Only the argument is replaced; the button stays bound to setMusic, so the click reaches the
  // operation and fails on the text.
  button->onClick.front().argument = "loud";
  w.lines.clear();
  w.run("click music_on\n");
  EXPECT_EQ(w.linesWith("[error]"),
            std::vector<std::string>{"[error] operation setMusic needs an integer, got 'loud'"});
  // Still the 1 written when the switch was created.
  EXPECT_EQ(w.engine.prefs().getInt("music", -1), 1);
}

TEST(MusicSwitch, TheMasterVolumeScalesTheEffectsAndTheManagersOwnSourceAlike) {
  World w;
  w.run("load MainMenu\nframes 1\n");
  w.manager().IsSoundPlay(true);
  w.manager().Play("Click");
  engine::AudioOutput& out = w.engine.audio()->output();
  EXPECT_EQ(out.masterGain(), 1.0f);
  w.engine.prefs().setInt("music", 0);
  // The stored 0 reaches the output's gain when a frame runs, not when it is stored.
  w.frames(1);
  EXPECT_EQ(out.masterGain(), 0.0f);
  // The two switches are independent: the effects and the theme still play, unheard.
  EXPECT_TRUE(w.manager().isSoundPlay);
  EXPECT_TRUE(w.manager().audioSource->isPlaying());
}

}  // namespace
