// The accuracy panel's count-up: the read-out climbs 0%, 1%, ... to the level's accuracy while the
// fridge picture fills.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

/// Sits on the accuracy panel, so its first frame is the frame the panel first shows. Counts the
/// read-out (`UIManager::AccuracyText`) from 0% up to `UIManager::AccuracyValue` one step per
/// 0.05 s of game time, adding 0.01 to the fill of `UIManager::Fridge` at each step.
class Accuracy final : public engine::Component {
 public:
  bool AccuracyCheck = false;  ///< a count-up has begun; later requests end at once

  void Start() override;
  /// Asks for the count-up every frame; only the first request runs.
  void Update() override;
  /// The count-up: ends at once when one has already begun.
  engine::Routine AccuracyFun();

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "Accuracy"; }
};

}  // namespace game
