// Sound clips: 16-bit PCM decoded from WAV resources ("sounds/Coins" finds sounds/Coins.wav).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decoded sound data. Clips are shared and never change once loaded.
class AudioClip {
 public:
  std::string name;              ///< the file name without folder and extension ("Coins")
  std::string path;              ///< the resource path it was loaded from ("sounds/Coins")
  int frequency = 0;             ///< samples per second of one channel
  int channels = 0;              ///< 1 mono, 2 stereo
  std::vector<int16_t> samples;  ///< interleaved 16-bit samples

  /// Number of sample frames (one sample of every channel).
  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  /// Length in seconds.
  float length() const;

  /// Loads the clip at a resource path, trying ".wav" after the path itself. Loading the same
  /// file again while a copy is alive gives that copy. Returns null after one [warning] when
  /// there is no such file, or one [error] when it is not a WAV file this engine reads.
  static std::shared_ptr<const AudioClip> Load(std::string_view path);
};

/// Decodes a RIFF WAVE image of 8-bit or 16-bit PCM (plain or in the extensible layout), mono or
/// stereo, into `out` (samples,
/// frequency, channels). Returns false and describes the problem in `error` otherwise; never
/// reads past the end of `bytes`.
bool decodeWav(std::string_view bytes, AudioClip& out, std::string& error);

}  // namespace engine
