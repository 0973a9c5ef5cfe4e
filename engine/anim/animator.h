// Animator controllers: named bool flags that the game reads and writes, each able to start a
// short clip of transform (and colour) changes in game time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class MeshRenderer;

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
///
/// Clips start inside SetBool, at the flag's rise, from the values the object has then. A flag
/// declared true starts nothing until it falls and rises again. A newer clip takes over the
/// fields it animates from any clip still running (a door closing from half open); the older
/// clip keeps the fields it alone drives. Clips advance in Update, so they stand still while the
/// game is paused, the animator is disabled or its object is inactive, and go on from there when
/// it is back.
///
/// The undeclared-flag warning reads `[warning] Animator on OBJECT: no flag "NAME"`, once per
/// animator and name. An older clip whose fields were all taken over by newer ones goes. A
/// falling flag does not stop a clip that does not loop. `describe` lists nothing: scripts reach
/// the flags as `Animator.NAME` (`get`, and `set`, which goes through SetBool).
class Animator final : public Component {
 public:
  /// Declares a flag with its starting value (declaring it again sets that value; no clip starts).
  void declare(std::string flag, bool initial = false);
  /// Adds a clip driven by a declared flag; one for an undeclared flag is a [warning] and left out.
  void addClip(AnimClip clip);
  bool hasFlag(std::string_view flag) const;
  bool GetBool(std::string_view flag) const;
  void SetBool(std::string_view flag, bool value);
  /// Declared flags in declaration order.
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
  /// One started clip: where it is, what it still drives and the values it started from (its
  /// implicit key at time 0, and what a looping clip puts back when it stops).
  struct Running {
    size_t clip = 0;  ///< index into clips_
    float time = 0;   ///< seconds of game time since it started (within the cycle when looping)
    bool position = false, rotation = false, scale = false, color = false;
    Vector3 fromPosition{};
    float fromRotation = 0;
    Vector3 fromScale{1, 1, 1};
    Color fromColor{};
    Ref<MeshRenderer> renderer;
  };
  Flag* findFlag(std::string_view flag);
  const Flag* findFlag(std::string_view flag) const;
  /// Logs the undeclared-flag warning the first time this animator meets `flag`.
  void warnUnknown(std::string_view flag) const;
  void startClip(size_t clip);
  /// Ends the looping clips of `flag`, putting back the values they started from.
  void stopLoops(std::string_view flag);
  void apply(const Running& r);

  std::vector<Flag> flags_;
  std::vector<AnimClip> clips_;
  std::vector<Running> running_;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
