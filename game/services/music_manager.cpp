// The music switch applied every frame from the preference store.
#include "game/services/music_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/common/game_calls.h"
#include "game/services/saved_state.h"

namespace game {
namespace {

engine::PrefStore& prefs() {
  return engine::Engine::current().prefs();
}

}  // namespace

void MusicManager::Awake() {
  if (!prefs().hasKey(saved::kMusic)) prefs().setInt(saved::kMusic, 1);
}

void MusicManager::Update() {
  // Read without a default: an absent entry reads as 0.
  const int music = prefs().getInt(saved::kMusic);
  if (music != 0 && music != 1) return;
  engine::AudioListener::setVolume(music == 1 ? 1.0f : 0.0f);
  show(music_on, music == 1);
  show(music_off, music == 0);
}

void MusicManager::setMusic(int num) {
  prefs().setInt(saved::kMusic, num);
}

void MusicManager::describe(engine::Inspector& in) {
  in.field("music_on", music_on);
  in.field("music_off", music_off);
  in.method("setMusic", &MusicManager::setMusic);
}

}  // namespace game
