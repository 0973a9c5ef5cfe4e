// A sound device opened when the first sound plays, not before.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_output.h"

namespace engine {

/// Stands in for a device until a voice first plays: until then it keeps every voice's clip,
/// gain, pitch, loop flag and the master gain as a silent output does, and the device (and the
/// sound libraries it loads) costs the start-up nothing. The first `play` opens the device with
/// `open`, gives it every voice as it stands, and from then on passes every call through. A
/// window uses it so the first frames show without waiting for the sound system.
class DeferredOutput final : public AudioOutput {
 public:
  using Opener = std::function<std::unique_ptr<AudioOutput>()>;
  explicit DeferredOutput(Opener open);

  /// The device's name once open, "not opened yet" before.
  std::string_view name() const override;
  /// The device, once the first sound has opened it (null before).
  AudioOutput* device() const { return device_.get(); }

  VoiceId createVoice() override;
  void destroyVoice(VoiceId voice) override;
  void setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) override;
  void setGain(VoiceId voice, float gain) override;
  void setPitch(VoiceId voice, float pitch) override;
  void setLooping(VoiceId voice, bool loop) override;
  void play(VoiceId voice, float offsetSeconds) override;
  void pause(VoiceId voice) override;
  void resume(VoiceId voice) override;
  void stop(VoiceId voice) override;
  VoiceState state(VoiceId voice) override;
  float position(VoiceId voice) override;
  void seek(VoiceId voice, float seconds) override;
  float gain(VoiceId voice) override;
  float pitch(VoiceId voice) override;
  void setMasterGain(float gain) override;
  float masterGain() override;
  void advance(double seconds) override;

 private:
  /// The device's voice for one of ours (0 before the device opens, or when it had none left).
  VoiceId real(VoiceId voice) const;
  void openDevice();

  struct Voice {
    VoiceId real = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 1, pitch = 1;
    bool loop = false;
  };
  Opener open_;
  std::unique_ptr<AudioOutput> device_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  float master_ = 1;
};

}  // namespace engine
