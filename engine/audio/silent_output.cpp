// The silent output: voice state and positions without a device, driven by the frame clock.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_output.h"

namespace engine {

SilentOutput::Voice* SilentOutput::find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

VoiceId SilentOutput::createVoice() {
  // The counter only moves forward and destroyVoice does not hand ids back, so a stale id does not
  // reach a newer voice.
  VoiceId id = next_++;
  voices_[id] = Voice{};
  return id;
}

void SilentOutput::destroyVoice(VoiceId voice) {
  voices_.erase(voice);
}

void SilentOutput::setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) {
  if (Voice* v = find(voice)) {
    v->clip = clip;
    // A new clip leaves the voice stopped at 0, so play must follow setClip for anything to run.
    v->state = VoiceState::Stopped;
    v->position = 0;
  }
}

void SilentOutput::setGain(VoiceId voice, float gain) {
  if (Voice* v = find(voice)) v->gain = gain;
}

void SilentOutput::setPitch(VoiceId voice, float pitch) {
  if (Voice* v = find(voice)) v->pitch = pitch;
}

void SilentOutput::setLooping(VoiceId voice, bool loop) {
  if (Voice* v = find(voice)) v->loop = loop;
}

void SilentOutput::play(VoiceId voice, float offsetSeconds) {
  Voice* v = find(voice);
  if (!v || !v->clip) return;
  const double length = v->clip->length();
  // Like a device: an offset past the end plays nothing.
  if (offsetSeconds < 0 || offsetSeconds >= length) {
    // This also ends a voice that was already playing. For a 2 s clip, offset 1.9 plays and 2.0
    // stops; a zero-length clip fails even at offset 0.
    v->state = VoiceState::Stopped;
    v->position = 0;
    return;
  }
  v->state = VoiceState::Playing;
  v->position = offsetSeconds;
}

void SilentOutput::pause(VoiceId voice) {
  // Only a playing voice can become paused, so a later resume cannot start one that was stopped.
  if (Voice* v = find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SilentOutput::resume(VoiceId voice) {
  if (Voice* v = find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void SilentOutput::stop(VoiceId voice) {
  if (Voice* v = find(voice)) {
    v->state = VoiceState::Stopped;
    v->position = 0;
  }
}

VoiceState SilentOutput::state(VoiceId voice) {
  Voice* v = find(voice);
  return v ? v->state : VoiceState::Stopped;
}

float SilentOutput::position(VoiceId voice) {
  Voice* v = find(voice);
  return v && v->state != VoiceState::Stopped ? static_cast<float>(v->position) : 0.0f;
}

void SilentOutput::seek(VoiceId voice, float seconds) {
  Voice* v = find(voice);
  if (!v || v->state == VoiceState::Stopped || !v->clip) return;
  // An out-of-range seek leaves the position as it was, unlike play, which stops the voice.
  if (seconds < 0 || seconds >= v->clip->length()) return;
  v->position = seconds;
}

float SilentOutput::gain(VoiceId voice) {
  Voice* v = find(voice);
  return v ? v->gain : 0.0f;
}

float SilentOutput::pitch(VoiceId voice) {
  Voice* v = find(voice);
  return v ? v->pitch : 0.0f;
}

void SilentOutput::advance(double seconds) {
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing || !v.clip) continue;
    const double length = v.clip->length();
    // At pitch 2, advancing 0.5 s moves the position by 1 s. A negative pitch counts as 0, so the
    // voice holds its place and stays Playing.
    v.position += seconds * std::max(0.0f, v.pitch);
    if (v.position < length) continue;
    if (v.loop && length > 0) {
      // The remainder keeps the overshoot, even across several loops: position 4.5 in a 2 s clip
      // becomes 0.5. The length check above keeps fmod from dividing by zero, which would give
      // NaN.
      v.position = std::fmod(v.position, length);
    } else {
      v.state = VoiceState::Stopped;
      v.position = 0;
    }
  }
}

}  // namespace engine
