// Cost of one frame of the headless audio mix: the loopback output advanced by 1/60 s, with
// nothing playing and with one looping voice.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"
#include "ports/audio_openal/openal_output.h"

namespace {
using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// A one-second mono tone at the game's clip rate (22050 Hz, so the mixer resamples it).
std::shared_ptr<const AudioClip> tone() {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "Tone";
  clip->frequency = 22050;
  clip->channels = 1;
  clip->samples.resize(22050);
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<int16_t>((i % 50) < 25 ? 8000 : -8000);
  return clip;
}

std::unique_ptr<AudioOutput> loopback(benchmark::State& state) {
  // No sound card is probed while OpenAL starts; the variable goes again afterwards, because
  // the headless backend of the scene benchmarks reads a set ALSOFT_DRIVERS as the caller's
  // choice of a real-time driver.
  const bool picked = std::getenv("ALSOFT_DRIVERS") != nullptr;
  if (!picked) setenv("ALSOFT_DRIVERS", "null", 1);
  std::string problem;
  auto out = openOpenALLoopback(44100, problem);
  if (!picked) unsetenv("ALSOFT_DRIVERS");
  if (!out) state.SkipWithError(problem.c_str());
  return out;
}

void BM_LoopbackAdvanceIdle(benchmark::State& state) {
  auto out = loopback(state);
  if (!out) return;
  // A voice that exists but is stopped, as most of the game's sources are between sounds.
  VoiceId voice = out->createVoice();
  out->setClip(voice, tone());
  out->advance(kFrame);
  for (auto _ : state) out->advance(kFrame);
}
BENCHMARK(BM_LoopbackAdvanceIdle);

void BM_LoopbackAdvanceOneVoice(benchmark::State& state) {
  auto out = loopback(state);
  if (!out) return;
  VoiceId voice = out->createVoice();
  out->setClip(voice, tone());
  out->setLooping(voice, true);
  out->play(voice, 0);
  out->advance(kFrame);
  for (auto _ : state) out->advance(kFrame);
  if (out->state(voice) != VoiceState::Playing) state.SkipWithError("the voice stopped");
}
BENCHMARK(BM_LoopbackAdvanceOneVoice);

}  // namespace
