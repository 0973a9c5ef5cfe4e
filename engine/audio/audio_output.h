// The sound device behind a small interface: voices that play clips, and the master gain.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

/// A voice of an output; 0 is no voice.
using VoiceId = uint32_t;

/// What a voice is doing.
enum class VoiceState { Stopped, Playing, Paused };

/// A sound device. Each audio source owns one voice; the output mixes the voices it plays.
/// Every call on an unknown voice (0 included) does nothing and reads as stopped.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// A short name for logs ("OpenAL Soft", "silent").
  virtual std::string_view name() const = 0;

  /// A new stopped voice, or 0 when the device has none left.
  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId voice) = 0;
  /// Sets the clip; a voice that was playing stops. Null clears it.
  virtual void setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) = 0;
  virtual void setGain(VoiceId voice, float gain) = 0;
  /// Playback speed and pitch factor (1 is the clip as recorded).
  virtual void setPitch(VoiceId voice, float pitch) = 0;
  virtual void setLooping(VoiceId voice, bool loop) = 0;
  /// Starts the clip `offsetSeconds` in; a voice that is playing or paused starts over.
  virtual void play(VoiceId voice, float offsetSeconds) = 0;
  virtual void pause(VoiceId voice) = 0;
  /// Continues a paused voice where it stopped.
  virtual void resume(VoiceId voice) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual VoiceState state(VoiceId voice) = 0;
  /// Playback position in seconds of a playing or paused voice (0 when stopped).
  virtual float position(VoiceId voice) = 0;
  /// Moves a playing or paused voice to `seconds` into its clip.
  virtual void seek(VoiceId voice, float seconds) = 0;
  /// The gain and pitch the device applies to a voice (what it was last given).
  virtual float gain(VoiceId voice) = 0;
  virtual float pitch(VoiceId voice) = 0;
  /// Scales everything the output plays.
  virtual void setMasterGain(float gain) = 0;
  virtual float masterGain() = 0;
  /// Advances playback by `seconds` of real time; devices that play on their own ignore it.
  virtual void advance(double /*seconds*/) {}
};

/// An output that plays nothing but keeps every voice's state and position as a device would,
/// advanced by `advance` (the frame clock): clips end, loops wrap, pauses hold. The engine's
/// default and every backend's fallback when no device opens; it needs no sound library.
class SilentOutput final : public AudioOutput {
 public:
  std::string_view name() const override { return "silent"; }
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
  void setMasterGain(float gain) override { master_ = gain; }
  float masterGain() override { return master_; }
  void advance(double seconds) override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1, pitch = 1;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    double position = 0;
  };
  Voice* find(VoiceId voice);
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  float master_ = 1;
};

}  // namespace engine
