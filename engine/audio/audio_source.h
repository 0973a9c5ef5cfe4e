// Audio sources on objects, mixer groups, the master volume and the per-run audio system.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class AudioSource;
class AudioSystem;

/// A named output group; every source routed to it is scaled by its volume. The group's name is
/// its object's name.
class AudioMixerGroup final : public Component {
 public:
  float volume = 1;  ///< linear factor 0..1
  void describe(Inspector& in) override { in.field("volume", volume); }
  std::string_view className() const override { return "AudioMixerGroup"; }
};

/// Plays one clip at a time. Volume, pitch, looping and the mixer group are plain fields: they
/// reach the device when the source starts and at the end of every frame.
class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  ///< 0..1
  float pitch = 1;   ///< speed and pitch factor
  bool loop = false;
  bool playOnAwake = true;  ///< starts by itself whenever the component becomes enabled
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  /// Starts the clip from the beginning, or from the position set with setTime since the last
  /// start; a source that is playing starts over (one source never plays two copies).
  void Play();
  /// Holds the position; UnPause goes on from it, Play starts over.
  void Pause();
  void UnPause();
  void Stop();
  /// True while the clip is being played (not when paused or finished).
  bool isPlaying() const;
  /// Playback position in seconds.
  float time() const;
  /// Moves a playing or paused source to `seconds`; on a stopped source it is where the next
  /// Play starts. Positions outside the clip are ignored while playing.
  void setTime(float seconds);

  /// The gain the device gets: volume × mixer group volume.
  float effectiveVolume() const;
  /// The device voice (0 before the first Play), for reading back what the device was given.
  VoiceId voiceId() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "AudioSource"; }

 private:
  friend class AudioSystem;
  AudioOutput* output() const;  // the output holding this source's voice, or null
  VoiceId voice();              // the voice on the current system, made on first use
  void push();                  // sends changed clip, gain, pitch and looping to the device
  void detach();                // the system is going away: forget the voice

  AudioSystem* system_ = nullptr;
  VoiceId voice_ = 0;
  std::shared_ptr<const AudioClip> pushedClip_;
  float pushedGain_ = -1, pushedPitch_ = -1;
  int pushedLoop_ = -1;
  float startAt_ = 0;  // where the next Play starts
  size_t registryIndex_ = 0;
};

/// The master output volume: scales everything that is played.
struct AudioListener {
  static float volume();
  static void setVolume(float volume);
};

/// The audio of one run: an output and the master volume. The newest live system is the current
/// one that sources play through; without one, sources use a silent system of their own.
class AudioSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioOutput> output);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& current();

  AudioOutput& output() { return *output_; }
  float masterVolume() const { return master_; }
  void setMasterVolume(float volume);
  /// Advances the output by `realSeconds` and sends changed source fields to the device; the
  /// backend runs it once a frame.
  void update(double realSeconds);

  /// Called each time a source starts, a restart included (the headless backend prints it).
  using PlayObserver = std::function<void(const AudioSource&)>;
  void setPlayObserver(PlayObserver observer) { observer_ = std::move(observer); }

 private:
  friend class AudioSource;
  struct Fallback {};
  AudioSystem(std::unique_ptr<AudioOutput> output, Fallback);
  void notifyPlay(const AudioSource& source) {
    if (observer_) observer_(source);
  }

  std::unique_ptr<AudioOutput> output_;
  float master_ = 1;
  PlayObserver observer_;
};

}  // namespace engine
