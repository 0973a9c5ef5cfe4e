// The sound manager's creation, playback by name and the sound switch.
#include "game/services/audio_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/prefs/pref_store.h"
#include "game/services/saved_state.h"

namespace game {

engine::Ref<AudioManager> AudioManager::instance;

namespace {
// The coin jingle is heard from its second half: the counter starts on its first chime.
constexpr std::string_view kCoins = "Coins";
constexpr float kCoinsStart = 1.5f;
}  // namespace

void AudioManager::Awake() {
  // The second test lets the manager that already holds the slot pass.
  if (instance && instance.get() != this) {
    // The manager of an earlier scene lives on with its sources and switch; this one goes.
    removed_ = true;
    // `removed_` is set first, so `Play` and `Pause` do nothing on this object from here on. The
    // return below leaves its records without sources.
    engine::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  // Must come before the loop, which adds more sources to the same object; this way the lookup
  // finds the manager's own one.
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (!audioSource) engine::Log::error("AudioManager: no audio source on " + gameObject().name);
  for (Sound& s : sounds) {
    // One source for each record, so that effects can overlap and `Pause` halts just the one
    // named.
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = s.clip;
    source.loop = s.loop;
    source.outputAudioMixerGroup = mixerGroup;
    s.source = &source;
  }
}

Sound* AudioManager::find(std::string_view sound) {
  // The pointer returned leads into `sounds`, so it must not be kept across a change to that list.
  for (Sound& s : sounds)
    if (s.name == sound) return &s;
  engine::Log::warning("Sound: " + std::string(sound) + " not found!");
  return nullptr;
}

void AudioManager::vary(Sound& s) {
  // The variance is the full width, hence the halves: 0.1 gives a draw from -0.05 to 0.05, and a
  // base volume of 0.75 ends between 0.7125 and 0.7875.
  const float a = engine::Random::Range(-s.volumeVariance / 2, s.volumeVariance / 2);
  s.source->volume = s.volume * (1 + a);
  const float b = engine::Random::Range(-s.pitchVariance / 2, s.pitchVariance / 2);
  s.source->pitch = s.pitch * (1 + b);
}

void AudioManager::Play(std::string sound) {
  // Tested before the search, so a wrong name gives no warning while the switch is off.
  if (!isSoundPlay || removed_) return;
  Sound* s = find(sound);
  if (!s || !s->source) return;
  vary(*s);
  if (sound == kCoins) s->source->setTime(kCoinsStart);
  s->source->Play();
}

void AudioManager::Pause(std::string sound) {
  if (removed_) return;
  Sound* s = find(sound);
  if (!s || !s->source) return;
  // Pausing also takes two draws, which moves the shared generator on.
  vary(*s);
  s->source->Pause();
}

bool AudioManager::IsSoundPlay() {
  isSoundPlay = engine::Engine::current().prefs().getInt(saved::kSound, saved::kSoundDefault) != 0;
  return isSoundPlay;
}

void AudioManager::IsSoundPlay(bool value) {
  // Cached and stored before the source is looked at, so the switch holds even without a source on
  // the object.
  isSoundPlay = value;
  engine::Engine::current().prefs().setInt(saved::kSound, value ? 1 : 0);
  if (!audioSource) return;
  if (value && !audioSource->isPlaying())
    audioSource->Play();
  else if (!value && audioSource->isPlaying())
    audioSource->Stop();
}

void AudioManager::describe(engine::Inspector& in) {
  in.field("mixerGroup", mixerGroup);
  in.field("audioSource", audioSource);
  in.field("isSoundPlay", isSoundPlay);
  in.method("Play", &AudioManager::Play);
  in.method("Pause", &AudioManager::Pause);
}

}  // namespace game
