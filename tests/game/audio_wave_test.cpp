// A real sound: the coin jingle played through OpenAL's wave-file output lands in the file as
// audible samples from the moment it starts, because it starts 1.5 s into the clip, past its
// silent lead.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/game/audio_world.h"
#include "tests/support/run_script.h"

extern char** environ;

namespace {

constexpr int kRate = 22050;
constexpr const char* kChildFolder = "FF_WAVE_TEST_FOLDER";

uintmax_t fileSize(const std::string& path) {
  std::error_code ec;
  uintmax_t n = std::filesystem::file_size(path, ec);
  return ec ? 0 : n;
}

// Waits (bounded) until `done` holds; true when it did.
template <class F>
bool waitFor(F done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The child: a launch whose OpenAL output is the wave file named in ALSOFT_CONF.
void playCoinsIntoTheFile(const std::string& folder) {
  const std::string wav = folder + "/out.wav";
  audio_test::World w;
  w.frames(1);
  ASSERT_TRUE(waitFor([&] { return fileSize(wav) > 44; })) << "the wave output never started";
  game::Sound& coins = w.sound("Coins");
  coins.volumeVariance = coins.pitchVariance = 0;
  w.manager().isSoundPlay = true;
  // Where the file stood when the jingle started; the writer keeps less than a tenth of a
  // second in hand.
  std::ofstream(folder + "/start") << fileSize(wav);
  w.manager().Play("Coins");
  ASSERT_TRUE(w.has("[audio] play Coins"));
  ASSERT_TRUE(waitFor([&] { return !coins.source->isPlaying(); }));
  const uintmax_t end = fileSize(wav);
  ASSERT_TRUE(waitFor([&] { return fileSize(wav) > end + kRate; }));  // half a second more
}

struct Wave {
  int rate = 0, channels = 0;
  std::vector<int16_t> samples;
};

Wave readWave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  engine::AudioClip clip;
  std::string error;
  EXPECT_TRUE(engine::decodeWav(bytes.str(), clip, error)) << error;
  return {clip.frequency, clip.channels, clip.samples};
}

// Where the samples begin: the header's length depends on the writer.
long dataOffset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(256, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  size_t at = head.find("data");
  EXPECT_NE(at, std::string::npos);
  return static_cast<long>(at + 8);
}

TEST(AudioWave, CoinsPlaysFromOneAndAHalfSecondsIntoTheWaveOutput) {
  if (const char* folder = std::getenv(kChildFolder)) return playCoinsIntoTheFile(folder);

  testing_support::TempDir dir;
  std::ofstream(dir.file("alsoft.conf")) << "[general]\n"
                                         << "drivers = wave\n"
                                         << "frequency = " << kRate << "\n"
                                         << "channels = mono\n"
                                         << "sample-type = int16\n"
                                         << "dither = false\n"
                                         << "[wave]\n"
                                         << "file = " << dir.file("out.wav") << "\n";
  // A fresh process, so OpenAL reads this configuration; it runs this same test as the child.
  std::vector<std::string> env = {"ALSOFT_CONF=" + dir.file("alsoft.conf"),
                                  std::string(kChildFolder) + "=" + dir.path()};
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("ALSOFT_")) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=AudioWave.CoinsPlaysFromOneAndAHalfSecondsIntoTheWaveOutput";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the playing run failed";

  Wave out = readWave(dir.file("out.wav"));
  ASSERT_EQ(out.rate, kRate);
  ASSERT_EQ(out.channels, 1);
  uintmax_t startBytes = 0;
  std::ifstream(dir.file("start")) >> startBytes;
  const long start = (static_cast<long>(startBytes) - dataOffset(dir.file("out.wav"))) / 2;

  long first = -1, last = -1;
  for (size_t i = 0; i < out.samples.size(); ++i)
    if (std::abs(out.samples[i]) > 64) {
      if (first < 0) first = static_cast<long>(i);
      last = static_cast<long>(i);
    }
  ASSERT_GE(first, 0) << "the file holds only silence";
  // Heard at once: had the clip started at 0, its 1.5 s silent lead would come first.
  EXPECT_GE(first, start - kRate / 10);
  EXPECT_LT(first - start, kRate / 2)
      << "the jingle was heard " << (first - start) / double(kRate) << " s after it started";
  // What was heard is the clip's last second, not all of it.
  const double heard = static_cast<double>(last - first) / kRate;
  EXPECT_GT(heard, 0.7);
  EXPECT_LT(heard, 1.1);
}

}  // namespace
