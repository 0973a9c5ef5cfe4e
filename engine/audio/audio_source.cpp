// Audio sources, the master volume and the audio system that binds them to an output.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Live systems, newest last. Never destroyed, so sources may unregister during exit.
std::vector<AudioSystem*>& installed() {
  static auto* systems = new std::vector<AudioSystem*>();
  return *systems;
}

// Every live source, for the frame update and for detaching when a system goes away.
std::vector<AudioSource*>& sources() {
  static auto* all = new std::vector<AudioSource*>();
  return *all;
}

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// ---- system ----

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output)
    : output_(output ? std::move(output) : std::make_unique<SilentOutput>()) {
  // Only this constructor registers the system, which makes it current at once. Sources bound to
  // an older system move over on their next Play.
  installed().push_back(this);
}

// Leaves installed() alone, so the fallback is reached only through the empty-list branch of
// current(). A null output is not replaced here, so the caller must pass a real one.
AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output, Fallback)
    : output_(std::move(output)) {}

AudioSystem::~AudioSystem() {
  // Bound sources must forget this system before output_ is destroyed, or their destructors would
  // later call destroyVoice through a dangling system_.
  for (AudioSource* s : sources())
    if (s->system_ == this) s->detach();
  auto& list = installed();
  // Removal is by value, so systems may go in any order. With A then B installed, destroying A
  // leaves B current, while destroying B makes A current again.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

AudioSystem& AudioSystem::current() {
  if (!installed().empty()) return *installed().back();
  // Sources made outside any run (unit tests) still behave, silently.
  static auto* fallback = new AudioSystem(std::make_unique<SilentOutput>(), Fallback{});
  return *fallback;
}

void AudioSystem::setMasterVolume(float volume) {
  master_ = clamp01(volume);
  // The master gain goes to the output as a whole and is not part of effectiveVolume(), so no
  // source has to be pushed again.
  output_->setMasterGain(master_);
}

void AudioSystem::update(double realSeconds) {
  // The output advances before fields are pushed, so a pitch changed on a playing source during
  // this frame first counts in the next advance.
  output_->advance(realSeconds);
  for (AudioSource* s : sources())
    if (s->system_ == this && s->voice_) s->push();
}

float AudioListener::volume() {
  return AudioSystem::current().masterVolume();
}

void AudioListener::setVolume(float volume) {
  AudioSystem::current().setMasterVolume(volume);
}

// ---- source ----

AudioSource::AudioSource() {
  registryIndex_ = sources().size();
  sources().push_back(this);
}

AudioSource::~AudioSource() {
  if (system_ && voice_) system_->output().destroyVoice(voice_);
  // Constant-time removal: the last source takes this one's place.
  auto& all = sources();
  // With [A, B, C], destroying A gives [C, B] and C takes index 0. If this source is itself the
  // last, the two assignments change nothing and pop_back removes it.
  AudioSource* last = all.back();
  all[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  all.pop_back();
}

void AudioSource::detach() {
  system_ = nullptr;
  voice_ = 0;
  pushedClip_.reset();
  // Gain is clamped to 0..1 and looping is 0 or 1, so -1 matches neither and the next push sends
  // both. startAt_ is kept, so a position set earlier survives a change of system.
  pushedGain_ = pushedPitch_ = -1;
  pushedLoop_ = -1;
}

// Also null when a newer system is current, even though voice_ is still set. Pause, UnPause and
// Stop then do nothing until Play moves the source.
AudioOutput* AudioSource::output() const {
  return system_ == &AudioSystem::current() && voice_ ? &system_->output() : nullptr;
}

VoiceId AudioSource::voice() {
  AudioSystem& now = AudioSystem::current();
  if (system_ != &now) {
    // A newer system took over: move to it.
    if (system_ && voice_) system_->output().destroyVoice(voice_);
    // The pushed copies describe the old voice. If they were kept, push() would skip values that
    // the new voice never received.
    detach();
    system_ = &now;
  }
  if (!voice_) voice_ = now.output().createVoice();
  return voice_;
}

void AudioSource::push() {
  AudioOutput& out = system_->output();
  // Clips compare by pointer and are sent only on a change, because SilentOutput::setClip stops
  // and rewinds the voice. Resending each frame would cut playback off.
  if (pushedClip_ != clip) {
    out.setClip(voice_, clip);
    pushedClip_ = clip;
  }
  const float gain = effectiveVolume();
  if (gain != pushedGain_) out.setGain(voice_, pushedGain_ = gain);
  if (pitch != pushedPitch_) out.setPitch(voice_, pushedPitch_ = pitch);
  if (static_cast<int>(loop) != pushedLoop_) {
    pushedLoop_ = loop;
    out.setLooping(voice_, loop);
  }
}

// A volume of 0.5 in a group at 0.5 gives 0.25; a group volume of 2 counts as 1. Without a group
// the source volume stands alone.
float AudioSource::effectiveVolume() const {
  float v = clamp01(volume);
  if (const AudioMixerGroup* g = outputAudioMixerGroup.get()) v *= clamp01(g->volume);
  return v;
}

void AudioSource::Play() {
  if (!clip) return;
  if (!voice()) return;
  // The push comes before play because the silent output ignores a play on a voice without a clip.
  push();
  const float start = startAt_;
  // The offset is used once: after setTime(3) on a stopped source, the first Play starts at 3 and
  // the next at 0. The early returns above leave it in place.
  startAt_ = 0;
  system_->output().play(voice_, start);
  system_->notifyPlay(*this);
}

void AudioSource::Pause() {
  if (AudioOutput* out = output()) out->pause(voice_);
}

void AudioSource::UnPause() {
  if (AudioOutput* out = output()) out->resume(voice_);
}

void AudioSource::Stop() {
  // Cleared even without a voice, so Stop also drops a position set before the first Play.
  startAt_ = 0;
  if (AudioOutput* out = output()) out->stop(voice_);
}

bool AudioSource::isPlaying() const {
  AudioOutput* out = output();
  return out && out->state(voice_) == VoiceState::Playing;
}

float AudioSource::time() const {
  AudioOutput* out = output();
  // A stopped voice falls through to startAt_, so setTime(2) on a stopped source reads back as 2.
  if (out && out->state(voice_) != VoiceState::Stopped) return out->position(voice_);
  return startAt_;
}

void AudioSource::setTime(float seconds) {
  startAt_ = std::max(0.0f, seconds);
  AudioOutput* out = output();
  if (out && out->state(voice_) != VoiceState::Stopped) out->seek(voice_, startAt_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::describe(Inspector& in) {
  // Derived values are shown through copies; a write to a copy is applied afterwards.
  std::string clipPath = clip ? clip->path : "null";
  const std::string clipBefore = clipPath;
  in.field("clip", clipPath);
  if (clipPath != clipBefore)
    clip = clipPath.empty() || clipPath == "null" ? nullptr : AudioClip::Load(clipPath);
  in.field("volume", volume);
  in.field("pitch", pitch);
  in.field("loop", loop);
  in.field("playOnAwake", playOnAwake);
  in.field("outputAudioMixerGroup", outputAudioMixerGroup);
  const float timeBefore = time();
  float t = timeBefore;
  in.field("time", t);
  if (t != timeBefore) setTime(t);
  // Read after the time write, so Play below already uses the new position. A paused source reads
  // false here, so writing true starts it over rather than resuming it.
  const bool playingBefore = isPlaying();
  bool playing = playingBefore;
  in.field("isPlaying", playing);
  if (playing != playingBefore) playing ? Play() : Stop();
  in.method("Play", &AudioSource::Play);
  in.method("Pause", &AudioSource::Pause);
  in.method("UnPause", &AudioSource::UnPause);
  in.method("Stop", &AudioSource::Stop);
}

}  // namespace engine
