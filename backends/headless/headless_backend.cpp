// Headless backend: no window and no speaker; the engine's frame does everything else.
#include "backends/headless/headless_backend.h"

#include <cstdlib>

#include "engine/platform/log.h"
#include "ports/audio_openal/openal_output.h"

namespace engine {
namespace {

constexpr int kMixFrequency = 44100;

std::unique_ptr<AudioOutput> openDevice() {
  std::string problem;
  std::unique_ptr<AudioOutput> device;
  // Decided once per process, before this backend sets ALSOFT_DRIVERS itself below.
  static const bool callerPicked = std::getenv("ALSOFT_DRIVERS") || std::getenv("ALSOFT_CONF");
  if (callerPicked) {
    // The caller picked OpenAL's output ("wave" writes a file, "null" plays into nothing); it
    // runs in real time.
    device = openOpenAL(problem);
  } else {
    // A headless run never sounds through the speakers: OpenAL mixes each frame's samples into
    // nothing, in step with the fixed frames. No playback driver is needed, so none is probed.
    setenv("ALSOFT_DRIVERS", "null", 0);
    device = openOpenALLoopback(kMixFrequency, problem);
  }
  if (device) return device;
  Log::warning("audio: " + problem + "; sounds are silent");
  return std::make_unique<SilentOutput>();
}

}  // namespace

std::unique_ptr<AudioOutput> HeadlessBackend::openAudio() {
  if (audioOverride_) return std::move(audioOverride_);
  return openDevice();
}

bool HeadlessBackend::screenshot(const std::string&, std::string& error) {
  error = "screenshots need the window backend";
  return false;
}

}  // namespace engine
