// One button of the level-select panel: its label, its lock and what a press does.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// Labels its button with its level, keeps the lock in step with "UnlockLevel" at every fixed
/// step, and on a press starts the level, offers a rewarded unlock of the next level or tells
/// the player why not.
///
/// A locked level with rewards on offers a video for the next level only; otherwise a tip in the
/// language in force (`showTip`). The video's completion logs "解锁新关卡" and only raises
/// "UnlockLevel" to this button's level: the bridge runs it again on every later report, and such
/// a report must never lower what a won level or a reward has raised since.
class LevelSelectBtn final : public engine::Component {
 public:
  int levelName = 1;                        ///< the level of this button, 1 to 20
  engine::Ref<engine::GameObject> lockImg;  ///< the lock over the button
  engine::Ref<engine::Text> buttonNum;      ///< the button's label

  /// The label; the level-1 button also hides its lock and repairs a stored 0.
  void Awake() override;
  /// Shows the lock while the level is above "UnlockLevel", hides it otherwise.
  void FixedUpdate() override;

  /// The press: "Click", then the level in "GamePlay" when it is unlocked; else a rewarded
  /// video for the next level (rewards on) or a tip.
  void LoadSelectScene();

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "LevelSelectBtn"; }
};

}  // namespace game
