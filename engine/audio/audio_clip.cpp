// WAV decoding and the clip cache.
#include "engine/audio/audio_clip.h"

#include <filesystem>
#include <map>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

// Builds the value from the lowest byte up, so the result does not depend on the host's byte
// order. The casts to unsigned char keep bytes of 0x80 and above from sign-extending into the
// higher bits. There is no bounds check: the caller must make sure four bytes exist at `at`.
uint32_t le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

// Clips stay shared while someone holds them; keyed by the file they came from.
std::map<std::string, std::weak_ptr<const AudioClip>>& cache() {
  // Holds weak references, so the cache alone keeps no clip alive; an expired entry stays in the
  // map until its key is loaded again.
  static std::map<std::string, std::weak_ptr<const AudioClip>> c;
  return c;
}

}  // namespace

float AudioClip::length() const {
  return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.0f;
}

bool decodeWav(std::string_view b, AudioClip& out, std::string& error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "not a RIFF WAVE file";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  size_t at = 12;
  // A whole chunk header must fit, which also keeps `b.size() - body` below from wrapping.
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint32_t size = le32(b, at + 4);
    size_t body = at + 8;
    if (size > b.size() - body) {
      // A writer that never patched the sizes (a stream cut short) still has usable data.
      if (id != "data") break;
      size = static_cast<uint32_t>(b.size() - body);
    }
    if (id == "fmt ") {
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      format = le16(b, body);
      channels = le16(b, body + 2);
      rate = le32(b, body + 4);
      bits = le16(b, body + 14);
      // The extensible layout (what OpenAL's wave writer makes) names its coding in a subformat.
      if (format == 0xFFFE && size >= 40) format = le16(b, body + 24);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate == 0 ||
          rate > 384000) {
        error = "only 8-bit or 16-bit PCM, mono or stereo, is supported";
        return false;
      }
      const size_t bytesPerSample = static_cast<size_t>(bits / 8);
      // Dividing before multiplying drops a trailing partial frame: 10 bytes of 16-bit stereo are
      // 5 samples, 2 whole frames, so 4 samples are kept.
      const size_t count =
          size / bytesPerSample / static_cast<size_t>(channels) * static_cast<size_t>(channels);
      out.samples.resize(count);
      for (size_t i = 0; i < count; ++i) {
        // The 8-bit branch widens to the 16-bit range: byte 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        if (bits == 16)
          out.samples[i] = static_cast<int16_t>(le16(b, body + 2 * i));
        else  // 8-bit WAV samples are unsigned around 128
          out.samples[i] = static_cast<int16_t>(
              (static_cast<int>(static_cast<unsigned char>(b[body + i])) - 128) * 256);
      }
      out.frequency = static_cast<int>(rate);
      out.channels = channels;
      return true;
    }
    // Chunks are padded to an even size.
    size_t next = body + size + (size & 1u);
    // Stops the walk if the sum wrapped around where size_t is 32 bits; otherwise the loop could
    // go back over earlier chunks.
    if (next <= at) break;
    at = next;
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
  std::string file = Resources::locate(path, {".wav", ""});
  if (file.empty()) {
    // Like a sound name no record has: the game runs on without that sound.
    Log::warning("audio: no clip at " + std::string(path));
    return nullptr;
  }
  std::error_code ec;
  std::string key = std::filesystem::weakly_canonical(file, ec).string();
  if (ec) key = file;
  if (auto alive = cache()[key].lock()) return alive;

  const std::optional<std::string> bytes = Resources::readFile(file);
  auto clip = std::make_shared<AudioClip>();
  std::string error;
  if (!bytes || !decodeWav(*bytes, *clip, error)) {
    Log::error("audio: cannot read clip " + std::string(path) + ": " +
               (error.empty() ? "unreadable file" : error));
    return nullptr;
  }
  clip->path = std::string(path);
  clip->name = std::filesystem::path(clip->path).stem().string();
  cache()[key] = clip;
  return clip;
}

}  // namespace engine
