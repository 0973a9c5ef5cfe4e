// A synthetic clip for audio tests: a square-wave tone at the game's clip rate.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace testing_support {

/// A mono tone of `seconds` at 22050 Hz (the mixer resamples it), named "Tone".
inline std::shared_ptr<const engine::AudioClip> toneClip(float seconds = 1.0f) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "Tone";
  clip->path = "sounds/Tone";
  clip->frequency = 22050;
  clip->channels = 1;
  clip->samples.resize(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<int16_t>((i % 50) < 25 ? 8000 : -8000);
  return clip;
}

}  // namespace testing_support
