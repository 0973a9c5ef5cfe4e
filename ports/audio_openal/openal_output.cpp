// The OpenAL Soft output: one AL source per voice, one AL buffer per clip.
#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has the default device only: no extensions header, no loopback.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define FF_OPENAL_LOOPBACK 1
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/deferred_output.h"
#include "engine/platform/log.h"
#include "ports/audio_openal/openal_output.h"

namespace engine {
namespace {

// OpenAL refuses a pitch of 0 or less; a vanishing pitch is the nearest it plays.
constexpr float kMinPitch = 1e-4f;

// Renders loopback devices: the mixer runs only when asked, for exactly the frame's samples.
struct Loopback {
#ifdef FF_OPENAL_LOOPBACK
  LPALCRENDERSAMPLESSOFT render = nullptr;
#else
  void (*render)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;  // never set: no loopback there
#endif
  int frequency = 0;
};

// Sample frames the loopback mixer renders per call; a longer step renders in several calls, so
// the buffer is sized once. A 1/60 s frame at 44100 Hz is 735.
constexpr size_t kRenderChunk = 1024;
// Voices a loopback output expects to play at once before its list of them grows.
constexpr size_t kExpectedPlaying = 32;

class OpenALOutput final : public AudioOutput {
 public:
  OpenALOutput(ALCdevice* device, ALCcontext* context, Loopback loopback = {})
      : device_(device), context_(context), loopback_(loopback) {
    if (loopback_.render) {
      mix_.resize(kRenderChunk * 2);
      playing_.reserve(kExpectedPlaying);
    }
  }
  ~OpenALOutput() override {
    use();
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  OpenALOutput(const OpenALOutput&) = delete;
  OpenALOutput& operator=(const OpenALOutput&) = delete;

  std::string_view name() const override { return "OpenAL Soft"; }

  VoiceId createVoice() override {
    use();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      if (!reportedNoVoices_) Log::error("audio: the device has no more voices");
      reportedNoVoices_ = true;
      return 0;
    }
    VoiceId id = next_++;
    voices_[id] = Voice{source, nullptr};
    return id;
  }

  void destroyVoice(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    use();
    notPlaying(voice);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
    releaseUnusedBuffers();
  }

  void setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) override {
    Voice* v = find(voice);
    if (!v) return;
    use();
    notPlaying(voice);
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip = clip;
    if (clip) {
      if (ALuint buffer = bufferFor(clip))
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    releaseUnusedBuffers();
  }

  void setGain(VoiceId voice, float gain) override {
    if (Voice* v = find(voice)) {
      use();
      alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
    }
  }

  void setPitch(VoiceId voice, float pitch) override {
    if (Voice* v = find(voice)) {
      use();
      alSourcef(v->source, AL_PITCH, std::max(kMinPitch, pitch));
    }
  }

  void setLooping(VoiceId voice, bool loop) override {
    if (Voice* v = find(voice)) {
      use();
      alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }

  void play(VoiceId voice, float offsetSeconds) override {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    use();
    // Rewinding first makes the offset the start of this play, whatever the voice was doing.
    alSourceRewind(v->source);
    if (offsetSeconds < 0 || offsetSeconds >= v->clip->length()) {
      notPlaying(voice);
      return;
    }
    if (offsetSeconds > 0) alSourcef(v->source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(v->source);
    mayPlay(voice, v->source);
  }

  void pause(VoiceId voice) override {
    if (Voice* v = find(voice)) {
      use();
      if (stateOf(*v) == VoiceState::Playing) alSourcePause(v->source);
      notPlaying(voice);
    }
  }

  void resume(VoiceId voice) override {
    if (Voice* v = find(voice)) {
      use();
      if (stateOf(*v) == VoiceState::Paused) {
        alSourcePlay(v->source);
        mayPlay(voice, v->source);
      }
    }
  }

  void stop(VoiceId voice) override {
    if (Voice* v = find(voice)) {
      use();
      alSourceStop(v->source);
      notPlaying(voice);
    }
  }

  VoiceState state(VoiceId voice) override {
    Voice* v = find(voice);
    if (!v) return VoiceState::Stopped;
    use();
    return stateOf(*v);
  }

  float position(VoiceId voice) override {
    Voice* v = find(voice);
    if (!v) return 0;
    use();
    if (stateOf(*v) == VoiceState::Stopped) return 0;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void seek(VoiceId voice, float seconds) override {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    use();
    if (stateOf(*v) == VoiceState::Stopped) return;
    if (seconds < 0 || seconds >= v->clip->length()) return;
    alSourcef(v->source, AL_SEC_OFFSET, seconds);
  }

  float gain(VoiceId voice) override { return sourceFloat(voice, AL_GAIN); }
  float pitch(VoiceId voice) override { return sourceFloat(voice, AL_PITCH); }

  void setMasterGain(float gain) override {
    use();
    alListenerf(AL_GAIN, std::max(0.0f, gain));
  }

  float masterGain() override {
    use();
    ALfloat g = 0;
    alGetListenerf(AL_GAIN, &g);
    return g;
  }

  void advance(double seconds) override {
    if (!loopback_.render || seconds <= 0) return;
    // Whole samples per frame; the fraction carries over so no time is lost or gained.
    pending_ += seconds * loopback_.frequency;
    const double whole = std::floor(pending_);
    pending_ -= whole;
    auto frames = static_cast<size_t>(whole);
    // Stopped and paused voices hold still, so while none plays the mix would change nothing
    // but the silence no one hears. After a voice is stopped or paused one more mix runs:
    // newer OpenAL Soft releases a stopped voice in the mixer, so starts and stops must not
    // pile up there through a long silence.
    if (frames == 0 || (playing_.empty() && !settle_)) return;
    settle_ = false;
    use();
    while (frames > 0) {
      const size_t n = std::min(frames, kRenderChunk);
      loopback_.render(device_, mix_.data(), static_cast<ALCsizei>(n));
      frames -= n;
    }
    // Voices that reached their end during the mix leave the list.
    for (size_t i = 0; i < playing_.size();) {
      ALint s = AL_STOPPED;
      alGetSourcei(playing_[i].source, AL_SOURCE_STATE, &s);
      if (s == AL_PLAYING) {
        ++i;
        continue;
      }
      playing_[i] = playing_.back();
      playing_.pop_back();
    }
  }

 private:
  // A float property of a voice's source as the device holds it (0 for an unknown voice).
  float sourceFloat(VoiceId voice, ALenum property) {
    Voice* v = find(voice);
    if (!v) return 0;
    use();
    ALfloat value = 0;
    alGetSourcef(v->source, property, &value);
    return value;
  }

  struct Voice {
    ALuint source;
    std::shared_ptr<const AudioClip> clip;
  };
  // A voice of a loopback output that was started and has not been seen to end.
  struct Started {
    VoiceId voice;
    ALuint source;
  };
  struct Buffer {
    ALuint buffer;
    std::shared_ptr<const AudioClip> clip;  // keeps the clip as long as a voice may use it
  };

  // One context is current per process; make it ours before every call.
  void use() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  // Only a loopback output mixes on request, so only it keeps the list of voices to mix for.
  void mayPlay(VoiceId voice, ALuint source) {
    if (!loopback_.render) return;
    for (const Started& s : playing_)
      if (s.voice == voice) return;
    playing_.push_back(Started{voice, source});
  }
  void notPlaying(VoiceId voice) {
    for (size_t i = 0; i < playing_.size(); ++i) {
      if (playing_[i].voice != voice) continue;
      playing_[i] = playing_.back();
      playing_.pop_back();
      settle_ = true;
      return;
    }
  }

  Voice* find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
  }

  static VoiceState stateOf(const Voice& v) {
    ALint s = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &s);
    if (s == AL_PLAYING) return VoiceState::Playing;
    if (s == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Stopped;
  }

  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    if (clip->samples.empty()) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->frequency);
    if (alGetError() != AL_NO_ERROR) {
      Log::error("audio: the device refused clip " + clip->name);
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_[clip.get()] = Buffer{buffer, clip};
    return buffer;
  }

  // A buffer no voice holds any more is freed, so clips are not kept for the whole run.
  void releaseUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      bool used = std::any_of(voices_.begin(), voices_.end(),
                              [&](const auto& kv) { return kv.second.clip.get() == it->first; });
      if (used) {
        ++it;
        continue;
      }
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  Loopback loopback_;
  double pending_ = 0;            // samples owed to the loopback mixer
  std::vector<float> mix_;        // a rendered chunk, heard by no one
  std::vector<Started> playing_;  // loopback voices that may be playing
  bool settle_ = false;           // a voice left the list since the last mix
  std::map<VoiceId, Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
  VoiceId next_ = 1;
  bool reportedNoVoices_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> openOpenAL(std::string& problem) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    problem = "no OpenAL device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    problem = "the OpenAL device refused a context";
    return nullptr;
  }
  return std::make_unique<OpenALOutput>(device, context);
}

std::unique_ptr<AudioOutput> openOpenALLoopback(int frequency, std::string& problem) {
#ifndef FF_OPENAL_LOOPBACK
  (void)frequency;
  problem = "OpenAL has no loopback device";
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    problem = "OpenAL has no loopback device";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open && render ? open(nullptr) : nullptr;
  if (!device) {
    problem = "OpenAL could not open a loopback device";
    return nullptr;
  }
  // Float stereo with nothing after the mix: no one hears it, so no output limiter (the most
  // costly part of a frame's mix, and on by default for integer output, which is also
  // dithered) and no HRTF filters, whatever a user's OpenAL configuration asks for.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               frequency,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    problem = "the OpenAL loopback device refused a context";
    return nullptr;
  }
  return std::make_unique<OpenALOutput>(device, context, Loopback{render, frequency});
#endif
}

std::unique_ptr<AudioOutput> openOpenALAtFirstSound() {
  return std::make_unique<DeferredOutput>([]() -> std::unique_ptr<AudioOutput> {
    std::string problem;
    if (auto device = openOpenAL(problem)) return device;
    Log::warning("audio: " + problem + "; sounds are silent");
    return std::make_unique<SilentOutput>();
  });
}

}  // namespace engine
