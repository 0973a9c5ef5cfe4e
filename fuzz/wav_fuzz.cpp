// Fuzzes the WAV decoder: any bytes decode without a crash or a read past their end, and a clip
// it accepts is one the mixer can play (mono or stereo, a rate, whole frames), while a refusal
// always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "fuzz/fuzz_support.h"

namespace {
using fuzzing::check;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so the sanitizer sees any read past the end.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  engine::AudioClip clip;
  std::string error;
  if (engine::decodeWav(bytes, clip, error)) {
    check(error.empty());
    check(clip.channels == 1 || clip.channels == 2);
    check(clip.frequency > 0);
    check(clip.samples.size() % static_cast<size_t>(clip.channels) == 0);
    // 8-bit samples widen to 16 bits: never more samples than bytes.
    check(clip.samples.size() <= size);
  } else {
    check(!error.empty());
  }
  return 0;
}
