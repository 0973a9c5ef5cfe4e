// Animator controllers: flags, clips started by their rising edge, and the per-frame sampling.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/facades.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"

namespace engine {
namespace {

// Frame lengths are floats: 30 frames of 1/60 s may add up to a hair under half a second. A clip
// within this much of its end has reached it (the engine's clocks allow the same slack).
constexpr float kEndSlack = 1e-5f;

float lerp(float a, float b, float s) {
  return a + (b - a) * s;
}
Vector3 lerp(Vector3 a, Vector3 b, float s) {
  return {lerp(a.x, b.x, s), lerp(a.y, b.y, s), lerp(a.z, b.z, s)};
}
Color lerp(Color a, Color b, float s) {
  return {lerp(a.r, b.r, s), lerp(a.g, b.g, s), lerp(a.b, b.b, s), lerp(a.a, b.a, s)};
}

/// The value of one field at `time`: the keys that carry the field, after an implicit key at
/// time 0 holding `from`; linear between keys, the last key's value after it. Keys are sorted.
template <class T>
T sample(const std::vector<AnimKey>& keys, std::optional<T> AnimKey::*field, T from, float time) {
  float prevTime = 0;
  T prev = from;
  for (const AnimKey& k : keys) {
    const std::optional<T>& v = k.*field;
    if (!v) continue;
    // prevTime <= time here, so the span is never empty.
    if (time < k.time) return lerp(prev, *v, (time - prevTime) / (k.time - prevTime));
    prevTime = k.time;
    prev = *v;
  }
  return prev;
}

template <class T>
bool animates(const AnimClip& clip, std::optional<T> AnimKey::*field) {
  return std::any_of(clip.keys.begin(), clip.keys.end(),
                     [&](const AnimKey& k) { return (k.*field).has_value(); });
}

float duration(const AnimClip& clip) {
  return clip.keys.empty() ? 0.0f : clip.keys.back().time;
}

}  // namespace

void Animator::declare(std::string flag, bool initial) {
  if (Flag* f = findFlag(flag)) {
    f->value = initial;
    return;
  }
  flags_.push_back({std::move(flag), initial});
}

void Animator::addClip(AnimClip clip) {
  if (!findFlag(clip.flag)) {
    Log::warning("Animator on " + gameObject().name + ": clip for undeclared flag \"" + clip.flag +
                 "\" left out");
    return;
  }
  for (AnimKey& k : clip.keys)
    if (!(k.time > 0)) k.time = 0;  // negative and NaN times count as the start
  std::stable_sort(clip.keys.begin(), clip.keys.end(),
                   [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  clips_.push_back(std::move(clip));
}

bool Animator::hasFlag(std::string_view flag) const {
  return findFlag(flag) != nullptr;
}

bool Animator::GetBool(std::string_view flag) const {
  if (const Flag* f = findFlag(flag)) return f->value;
  warnUnknown(flag);
  return false;
}

void Animator::SetBool(std::string_view flag, bool value) {
  Flag* f = findFlag(flag);
  if (!f) {
    warnUnknown(flag);
    return;
  }
  if (f->value == value) return;
  f->value = value;
  if (!value) {
    stopLoops(flag);
    return;
  }
  // Starting a clip appends to running_ only; clips_ does not change here.
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].flag == flag) startClip(i);
}

std::vector<std::string> Animator::flagNames() const {
  std::vector<std::string> out;
  out.reserve(flags_.size());
  for (const Flag& f : flags_) out.push_back(f.name);
  return out;
}

bool Animator::playing() const {
  return !running_.empty();
}

void Animator::Update() {
  if (running_.empty()) return;
  const float dt = Time::deltaTime();
  if (!(dt > 0)) return;  // paused: every clip stands where it is
  for (size_t i = 0; i < running_.size();) {
    Running& r = running_[i];
    const AnimClip& clip = clips_[r.clip];
    const float length = duration(clip);
    r.time += dt;
    bool finished = false;
    if (r.time + kEndSlack >= length) {
      if (clip.loop && length > 0) {
        r.time = std::fmod(r.time, length);
        if (r.time + kEndSlack >= length) r.time = 0;
      } else {
        // A looping clip without length holds its keys until its flag goes false.
        r.time = length;
        finished = !clip.loop;
      }
    }
    apply(r);
    if (finished)
      running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void Animator::describe(Inspector& /*in*/) {
  // Nothing: flags go through GetBool/SetBool so that clips start; scripts reach them as
  // `Animator.NAME`.
}

Animator::Flag* Animator::findFlag(std::string_view flag) {
  for (Flag& f : flags_)
    if (f.name == flag) return &f;
  return nullptr;
}

const Animator::Flag* Animator::findFlag(std::string_view flag) const {
  for (const Flag& f : flags_)
    if (f.name == flag) return &f;
  return nullptr;
}

void Animator::warnUnknown(std::string_view flag) const {
  if (std::find(warned_.begin(), warned_.end(), flag) != warned_.end()) return;
  warned_.emplace_back(flag);
  Log::warning("Animator on " + gameObject().name + ": no flag \"" + std::string(flag) + "\"");
}

void Animator::startClip(size_t index) {
  const AnimClip& clip = clips_[index];
  Transform& t = transform();
  Running r;
  r.clip = index;
  r.fromPosition = t.localPosition();
  r.fromRotation = t.localRotationZ();
  r.fromScale = t.localScale();
  r.renderer = gameObject().GetComponent<MeshRenderer>();
  if (MeshRenderer* m = r.renderer.get()) r.fromColor = m->color;
  r.position = animates(clip, &AnimKey::localPosition);
  r.rotation = animates(clip, &AnimKey::localRotationZ);
  r.scale = animates(clip, &AnimKey::localScale);
  r.color = r.renderer && animates(clip, &AnimKey::color);
  if (!r.position && !r.rotation && !r.scale && !r.color) return;  // nothing here to animate
  // The newest clip takes its fields over from the older ones, from where the object is now; an
  // older clip left with nothing to drive is dropped.
  for (Running& old : running_) {
    old.position = old.position && !r.position;
    old.rotation = old.rotation && !r.rotation;
    old.scale = old.scale && !r.scale;
    old.color = old.color && !r.color;
  }
  std::erase_if(running_, [](const Running& o) {
    return !o.position && !o.rotation && !o.scale && !o.color;
  });
  running_.push_back(std::move(r));
}

void Animator::stopLoops(std::string_view flag) {
  Transform& t = transform();
  std::erase_if(running_, [&](const Running& r) {
    const AnimClip& clip = clips_[r.clip];
    if (!clip.loop || clip.flag != flag) return false;
    if (r.position) t.setLocalPosition(r.fromPosition);
    if (r.rotation) t.setLocalRotationZ(r.fromRotation);
    if (r.scale) t.setLocalScale(r.fromScale);
    if (MeshRenderer* m = r.renderer.get(); m && r.color) m->color = r.fromColor;
    return true;
  });
}

void Animator::apply(const Running& r) {
  const std::vector<AnimKey>& keys = clips_[r.clip].keys;
  Transform& t = transform();
  if (r.position) t.setLocalPosition(sample(keys, &AnimKey::localPosition, r.fromPosition, r.time));
  if (r.rotation)
    t.setLocalRotationZ(sample(keys, &AnimKey::localRotationZ, r.fromRotation, r.time));
  if (r.scale) t.setLocalScale(sample(keys, &AnimKey::localScale, r.fromScale, r.time));
  if (MeshRenderer* m = r.renderer.get(); m && r.color)
    m->color = sample(keys, &AnimKey::color, r.fromColor, r.time);
}

}  // namespace engine
