// WAV decoding: the layouts we read, the ones we refuse, and files cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {
using engine::AudioClip;

// Appends the low 16 bits, low byte first as RIFF wants. Negative samples come out in two's
// complement: -3 is 0xFFFD, so the bytes are FD FF.
void put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xff);
  b += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The defaults describe a mono 16-bit file that decodes, so a case sets just the fields it is
// about. Designated initialisers must follow the order of these fields.
struct Layout {
  int format = 1, channels = 1, rate = 22050, bits = 16;
  std::string data;              ///< raw sample bytes
  bool extraChunkFirst = false;  ///< an odd-sized "LIST" chunk before "fmt "
  bool dataBeforeFormat = false;
  long sizeSkew = 0;        ///< added to the data chunk's stated size
  bool extensible = false;  ///< the format tag 0xFFFE with `format` as the subformat
};

// Builds the whole file in memory from the parts, so that a case can reorder, pad or misstate one
// of them while the rest stays well formed.
std::string wav(const Layout& l) {
  std::string fmt = "fmt ";
  // The extensible body is the plain 16 bytes, 2 for the extension size and the 22 it announces:
  // 40.
  put32(fmt, l.extensible ? 40 : 16);
  put16(fmt, l.extensible ? 0xFFFE : l.format);
  put16(fmt, l.channels);
  put32(fmt, static_cast<uint32_t>(l.rate));
  // Bytes per second: 22050 * 1 * 16 / 8 = 44100 for the defaults. The block size below is the
  // same product without the rate, 2.
  put32(fmt, static_cast<uint32_t>(l.rate * l.channels * l.bits / 8));
  put16(fmt, l.channels * l.bits / 8);
  put16(fmt, l.bits);
  if (l.extensible) {
    put16(fmt, 22);      // extension size
    put16(fmt, l.bits);  // valid bits
    put32(fmt, 4);       // channel mask: front centre
    put16(fmt, l.format);
    // The explicit length keeps the zero bytes, at which a plain literal would end. With the
    // subformat before it, it fills 16 of the 22 extension bytes.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
  }
  std::string data = "data";
  // Only the stated size is skewed: three samples with a skew of 1000 claim 1006 bytes while 6
  // follow.
  put32(data, static_cast<uint32_t>(static_cast<long>(l.data.size()) + l.sizeSkew));
  data += l.data;
  std::string body = "WAVE";
  if (l.extraChunkFirst) {
    body += "LIST";
    // The stated size leaves out the pad byte, so a reader has to step over 4 bytes to find "fmt
    // ".
    put32(body, 3);
    body += std::string("abc") + '\0';  // padded to an even size
  }
  body += l.dataBeforeFormat ? data + fmt : fmt + data;
  std::string out = "RIFF";
  put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

std::string samples16(std::initializer_list<int> values) {
  std::string b;
  for (int v : values) put16(b, v);
  return b;
}

struct DecodeCase {
  const char* name;
  Layout layout;
  bool ok;
  std::vector<int16_t> samples;  ///< expected when ok
  int channels = 1;
};

class WavDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecode, ReadsWhatItSupportsAndRefusesTheRest) {
  const DecodeCase& c = GetParam();
  AudioClip clip;
  std::string error;
  EXPECT_EQ(engine::decodeWav(wav(c.layout), clip, error), c.ok) << error;
  // A refusal must give a reason; what it leaves in the clip is not checked.
  if (!c.ok) {
    EXPECT_FALSE(error.empty());
    return;
  }
  EXPECT_EQ(clip.samples, c.samples);
  EXPECT_EQ(clip.channels, c.channels);
  EXPECT_EQ(clip.frequency, c.layout.rate);
}

// Eight-bit samples are unsigned around 128 and widen by 256: in Stereo8, 0xff gives (255 - 128) *
// 256 = 32512 and 0x80 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WavDecode,
    ::testing::Values(
        DecodeCase{
            "Mono16", {.data = samples16({0, 1000, -1000, 32767})}, true, {0, 1000, -1000, 32767}},
        DecodeCase{"Stereo8",
                   {.channels = 2, .bits = 8, .data = std::string("\x80\xff\x00\x80", 4)},
                   true,
                   {0, 127 * 256, -128 * 256, 0},
                   2},
        DecodeCase{"AChunkBeforeTheFormat",
                   {.data = samples16({5, 6}), .extraChunkFirst = true},
                   true,
                   {5, 6}},
        // A writer stopped before it wrote the sizes: the samples that are there count.
        DecodeCase{"DataSizePastTheEnd",
                   {.data = samples16({7, 8, 9}), .sizeSkew = 1000},
                   true,
                   {7, 8, 9}},
        DecodeCase{"HalfASampleAtTheEndIsDropped",
                   {.data = samples16({1, 2}) + std::string(1, '\x05')},
                   true,
                   {1, 2}},
        // OpenAL's wave writer uses the extensible layout.
        DecodeCase{
            "ExtensiblePcm", {.data = samples16({3, -3}), .extensible = true}, true, {3, -3}},
        DecodeCase{"ExtensibleFloat",
                   {.format = 3, .bits = 32, .data = std::string(8, '\0'), .extensible = true},
                   false,
                   {}},
        DecodeCase{"Float", {.format = 3, .bits = 32, .data = std::string(8, '\0')}, false, {}},
        DecodeCase{"TwentyFourBit", {.bits = 24, .data = std::string(6, '\0')}, false, {}},
        DecodeCase{"SixChannels", {.channels = 6, .data = std::string(12, '\0')}, false, {}},
        DecodeCase{
            "DataBeforeFormat", {.data = samples16({1}), .dataBeforeFormat = true}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavDecode, RefusesTextsThatAreNotWaveFiles) {
  // In turn: nothing at all, a tag cut off before its size, a wrong form type, and a correct
  // header with no chunks after it.
  for (std::string bytes : {std::string(), std::string("RIFF"), std::string("RIFF\0\0\0\0WAVX", 12),
                            std::string("RIFF\4\0\0\0WAVE", 12)}) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(engine::decodeWav(bytes, clip, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
