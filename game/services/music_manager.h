// The music switch: the stored "music" entry sets the master volume and picks the shown icon.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

/// Re-applies the stored music switch every frame: 1 is full master volume with `music_on`
/// shown, 0 is silence with `music_off` shown, any other value changes nothing.
class MusicManager final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> music_on;   ///< shown while the music is on
  engine::Ref<engine::GameObject> music_off;  ///< shown while the music is off

  /// Stores 1 when the store has no "music" entry yet, so a fresh install starts with music.
  void Awake() override;
  void Update() override;
  /// Stores `num` as the switch (the music buttons pass 1 or 0); the next frame applies it.
  void setMusic(int num);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "MusicManager"; }
};

}  // namespace game
