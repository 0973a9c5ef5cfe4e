// Animator controllers: named bool flags that the game reads and writes, each able to start a
// short clip of transform (and colour) changes in game time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// One key of a clip: at `time` seconds from the clip's start the object's local transform (and
/// its mesh renderer's colour, when given) has these values; between keys they are interpolated
/// linearly. A field left empty is not animated by this key's clip.
struct AnimKey {
  float time = 0;
  std::optional<Vector3> localPosition;
  std::optional<float> localRotationZ;
  std::optional<Vector3> localScale;
  std::optional<Color> color;
};

/// A clip started when its flag goes from false to true. It runs in scaled game time (so it
/// stands still while the game is paused), from the object's values at the moment it starts to
/// the keys, and ends holding its last key. `loop` clips start over while the flag stays true
/// and stop (returning to the values they started from) when it goes false.
struct AnimClip {
  std::string flag;
  std::vector<AnimKey> keys;
  bool loop = false;
};

/// An animation controller. It declares its flags; reading or writing a flag it does not
/// declare logs one [warning] naming the flag and the object, reads false and changes nothing.
class Animator final : public Component {
 public:
  /// Declares a flag with its starting value.
  void declare(std::string flag, bool initial = false);
  /// Adds a clip driven by a declared flag.
  void addClip(AnimClip clip);
  bool hasFlag(std::string_view flag) const;
  bool GetBool(std::string_view flag) const;
  void SetBool(std::string_view flag, bool value);
  /// Declared flags in declaration order (the script runner lists them).
  std::vector<std::string> flagNames() const;
  /// True while any clip is running.
  bool playing() const;

  void Update() override;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "Animator"; }

 private:
  struct Flag {
    std::string name;
    bool value = false;
  };
  struct Running;
  std::vector<Flag> flags_;
  std::vector<AnimClip> clips_;
  std::vector<Running*> running_;
};

}  // namespace engine
