// The OpenAL Soft sound device: the desktop's AudioOutput (library audio_openal).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

/// Opens the default OpenAL Soft device. The library's own configuration decides the driver:
/// ALSOFT_DRIVERS or the file named by ALSOFT_CONF (the "null" driver plays into nothing, the
/// "wave" driver writes a WAV file). Returns null and sets `problem` when no device opens.
std::unique_ptr<AudioOutput> openOpenAL(std::string& problem);

/// The default device, opened when the first sound plays (`DeferredOutput`): what shows first
/// does not wait for the sound system and the libraries it loads, and a device that cannot open
/// is one `[warning]` then, the sound silent.
std::unique_ptr<AudioOutput> openOpenALAtFirstSound();

/// Opens an OpenAL Soft loopback device: the mixer renders `frequency` stereo samples per
/// second of `advance` into nothing, so playback follows the frame clock exactly while gains,
/// pitches, offsets and loops are OpenAL's own. It mixes in float with no limiter, and not at
/// all while no voice plays (nothing would move). Returns null and sets `problem` when it
/// cannot.
std::unique_ptr<AudioOutput> openOpenALLoopback(int frequency, std::string& problem);

}  // namespace engine
