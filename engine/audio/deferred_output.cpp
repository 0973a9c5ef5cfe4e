/*
 * Puts off opening a sound device until the first play of a known voice. Until then voices exist
 * only as records here: callers get ids from this class, and clip, gain, pitch, looping and master
 * gain are stored. The first play opens the device, creates a device voice for each record and
 * replays the stored settings. From then on calls are forwarded with the caller's id translated to
 * the device's, while the setters keep the records current.
 */
#include "engine/audio/deferred_output.h"

#include <utility>

namespace engine {

DeferredOutput::DeferredOutput(Opener open) : open_(std::move(open)) {}

std::string_view DeferredOutput::name() const {
  return device_ ? device_->name() : "not opened yet";
}

// The two id sequences are independent: after some voices were destroyed before opening, caller id
// 3 may stand for device voice 2. An unknown id gives 0, which an output ignores and reads as
// stopped.
VoiceId DeferredOutput::real(VoiceId voice) const {
  auto found = voices_.find(voice);
  return found == voices_.end() ? 0 : found->second.real;
}

void DeferredOutput::openDevice() {
  device_ = open_ ? open_() : nullptr;
  // A missing opener or one that yields null ends in silent playback, so device_ is non-null from
  // here on and play can use it unchecked.
  if (!device_) device_ = std::make_unique<SilentOutput>();
  open_ = nullptr;
  device_->setMasterGain(master_);
  for (auto& [id, v] : voices_) {
    v.real = device_->createVoice();
    // The device had no voice left; the record stays with 0, and later calls on it do nothing.
    if (!v.real) continue;
    device_->setClip(v.real, v.clip);
    device_->setGain(v.real, v.gain);
    device_->setPitch(v.real, v.pitch);
    device_->setLooping(v.real, v.loop);
  }
}

VoiceId DeferredOutput::createVoice() {
  const VoiceId id = next_++;
  Voice& v = voices_[id];
  // Before opening, the device voice is left for openDevice to create.
  if (device_) v.real = device_->createVoice();
  return id;
}

void DeferredOutput::destroyVoice(VoiceId voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  if (device_ && found->second.real) device_->destroyVoice(found->second.real);
  voices_.erase(found);
}

void DeferredOutput::setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  found->second.clip = clip;
  if (device_) device_->setClip(found->second.real, clip);
}

void DeferredOutput::setGain(VoiceId voice, float gain) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  found->second.gain = gain;
  if (device_) device_->setGain(found->second.real, gain);
}

void DeferredOutput::setPitch(VoiceId voice, float pitch) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  found->second.pitch = pitch;
  if (device_) device_->setPitch(found->second.real, pitch);
}

void DeferredOutput::setLooping(VoiceId voice, bool loop) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  found->second.loop = loop;
  if (device_) device_->setLooping(found->second.real, loop);
}

void DeferredOutput::play(VoiceId voice, float offsetSeconds) {
  // Checked first so that an unknown id does not open the device.
  if (!voices_.count(voice)) return;
  if (!device_) openDevice();
  // The id is translated only after opening, because openDevice fills in the device ids.
  device_->play(real(voice), offsetSeconds);
}

// Before the device opens nothing has played, so every voice is stopped: pausing, resuming,
// stopping and seeking a stopped voice do nothing.
void DeferredOutput::pause(VoiceId voice) {
  if (device_) device_->pause(real(voice));
}
void DeferredOutput::resume(VoiceId voice) {
  if (device_) device_->resume(real(voice));
}
void DeferredOutput::stop(VoiceId voice) {
  if (device_) device_->stop(real(voice));
}
void DeferredOutput::seek(VoiceId voice, float seconds) {
  if (device_) device_->seek(real(voice), seconds);
}
VoiceState DeferredOutput::state(VoiceId voice) {
  return device_ ? device_->state(real(voice)) : VoiceState::Stopped;
}
float DeferredOutput::position(VoiceId voice) {
  return device_ ? device_->position(real(voice)) : 0;
}

float DeferredOutput::gain(VoiceId voice) {
  if (device_) return device_->gain(real(voice));
  auto found = voices_.find(voice);
  return found == voices_.end() ? 0 : found->second.gain;
}

float DeferredOutput::pitch(VoiceId voice) {
  if (device_) return device_->pitch(real(voice));
  auto found = voices_.find(voice);
  return found == voices_.end() ? 0 : found->second.pitch;
}

void DeferredOutput::setMasterGain(float gain) {
  master_ = gain;
  if (device_) device_->setMasterGain(gain);
}

float DeferredOutput::masterGain() {
  return device_ ? device_->masterGain() : master_;
}

void DeferredOutput::advance(double seconds) {
  if (device_) device_->advance(seconds);
}

}  // namespace engine
