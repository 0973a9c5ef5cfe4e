// The headless backend: fixed 1/60 s frames, no window, audio mixed into no speaker.
#pragma once

#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/platform/backend.h"

namespace engine {

/// Runs frames of exactly 1/60 s and paints nothing (the engine still computes visibility and
/// the draw list). Audio is mixed by OpenAL Soft into nothing, 1/60 s of samples per frame,
/// unless ALSOFT_DRIVERS or ALSOFT_CONF picks an OpenAL output (tests pick "wave" to get a
/// file), which then plays in real time. Input comes only from drivers (scripts, the bot).
///
/// The loopback mixes at 44.1 kHz in float, without OpenAL's output limiter or HRTF. Whether
/// ALSOFT_DRIVERS or ALSOFT_CONF is set is decided once per process. Every start of a source is
/// printed as `[audio] play CLIP` by the engine, whatever the device.
class HeadlessBackend final : public Backend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  /// `audioOutput` replaces the OpenAL device (tests pass a SilentOutput for frame-exact
  /// playback positions). When no device opens, sound is silent after one [warning].
  explicit HeadlessBackend(std::unique_ptr<AudioOutput> audioOutput = nullptr)
      : audioOverride_(std::move(audioOutput)) {}
  const char* name() const override { return "headless"; }
  std::unique_ptr<AudioOutput> openAudio() override;
  bool pollEvents(InputSink&) override { return true; }
  double frameSeconds() override { return kFrameSeconds; }
  void paint(const DrawList&) override {}
  bool screenshot(const std::string& file, std::string& error) override;
  bool takesScreenshots() const override { return false; }

 private:
  std::unique_ptr<AudioOutput> audioOverride_;
};

}  // namespace engine
