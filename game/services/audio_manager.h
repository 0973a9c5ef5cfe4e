// The sound manager: named sound effects with a little random variance, and the sound switch.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

/// One named sound effect of the manager's list. Everything but `source` is scene data.
struct Sound {
  std::string name;  ///< lookup name, compared exactly
  std::shared_ptr<const engine::AudioClip> clip;
  float volume = 0.75f;         ///< base volume
  float volumeVariance = 0.1f;  ///< width of the random volume factor around 1
  float pitch = 1;              ///< base pitch
  float pitchVariance = 0.1f;   ///< width of the random pitch factor around 1
  bool loop = false;
  engine::Ref<engine::AudioSource> source;  ///< made by the manager when it is created
};

/// Plays sound effects by name. The first manager created keeps the registry slot and survives
/// scene loads; a later one removes its own object. Effects stay silent until the sound switch
/// has been read or written once.
///
/// `Play` draws the volume variance, then the pitch variance, from the shared random generator; a
/// name no record has is the warning "Sound: NAME not found!". One `AudioSource` per `Sound`
/// record is added when the kept manager wakes.
class AudioManager final : public engine::Component {
 public:
  /// The one live manager.
  static engine::Ref<AudioManager> instance;

  engine::Ref<engine::AudioMixerGroup> mixerGroup;  ///< output group of every record's source
  std::vector<Sound> sounds;                        ///< searched in order
  engine::Ref<engine::AudioSource> audioSource;     ///< the source on the manager's own object
  bool isSoundPlay = false;                         ///< cached switch

  void Awake() override;

  /// Plays the first record named `sound` with fresh random volume and pitch ("Coins" from
  /// 1.5 s in). Does nothing while the switch is off; warns when no record has the name.
  void Play(std::string sound);
  /// Pauses the record named `sound` (warns when there is none), whatever the switch says.
  void Pause(std::string sound);

  /// The sound switch as stored ("Sound", default on); caches it in `isSoundPlay`.
  bool IsSoundPlay();
  /// Sets and stores the switch; starts the manager's own source when turned on and it is not
  /// playing, stops it when turned off.
  void IsSoundPlay(bool value);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "AudioManager"; }

 private:
  Sound* find(std::string_view sound);
  // Sets the record source's volume and pitch from two draws of the shared generator.
  static void vary(Sound& s);
  bool removed_ = false;  // a duplicate that is removing itself
};

}  // namespace game
