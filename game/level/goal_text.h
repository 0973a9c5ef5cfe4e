// The level's goals on screen: labels showing one figure of the score against its mark, in the
// language in force.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/common/item_kind.h"

namespace engine {
class Text;
}

namespace game {

/// What a goal label shows. Its text (from the language table) holds `{0}`, `{1}`, `{2}` where
/// the figures go; each figure is read where the scoring keeps it, never written down again.
enum class GoalFigure : uint8_t {
  Placed,        ///< {0} items of the kind placed; done at the second threshold
  FirstMark,     ///< {0} the first threshold; done once the kind reaches it
  SecondMark,    ///< {0} the second threshold; done once the kind reaches it
  KindsStocked,  ///< {0} kinds past their first threshold (at most {1}), {1} the kinds the
                 ///< next-level button needs, {2} the first threshold; done at {1}
  PassMark,      ///< {0} the accuracy a level is won at
  Reached,       ///< {0} the accuracy reached, {1} the accuracy a level is won at
  CoinsWon,      ///< {0} the coins a won level pays (`saved::kCoinsLevelWon`)
};
std::span<const std::string_view> enumNames(GoalFigure);
std::span<const std::string_view> enumNames(ItemKind);

/// The figures of one goal label and whether its mark is reached.
struct GoalFigures {
  std::array<int, 3> values{};
  bool done = false;
};
/// The figures `figure` stands for now (a kind's figures for `kind`), from the live baskets and
/// the live UIManager (none: zero).
GoalFigures goalFigures(GoalFigure figure, ItemKind kind);
/// `format` with `{0}`, `{1}`, `{2}` replaced by `values`, into `out` (its storage reused).
void composeGoalText(std::string& out, std::string_view format, const std::array<int, 3>& values);

/// Shows `figure` on the object's UI text through the text of `key` (empty: the figure alone).
/// Every frame it reads the figures and the language's text for `key`, and writes the label only
/// when one of them changed (a steady frame allocates nothing); with `tint`, the label's colour
/// is `doneColor` once the mark is reached, else `pendingColor`. An object shown in the middle
/// of a frame gets its text at once. It logs, saves and calls nothing.
class GoalText final : public engine::Component {
 public:
  GoalFigure figure = GoalFigure::Placed;
  ItemKind kind = ItemKind::Coke;  ///< the kind of `Placed`, `FirstMark` and `SecondMark`
  std::string key;                 ///< language table key of the text around the figures
  bool tint = false;
  engine::Color pendingColor{1, 1, 1, 1};
  engine::Color doneColor{1, 1, 1, 1};

  void OnEnable() override;
  void Update() override;
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "GoalText"; }

 private:
  void refresh();
  engine::Ref<engine::Text> label_;      // the object's text, as last looked up
  bool written_ = false;                 // the label shows `shown_` through `format_`
  const std::string* format_ = nullptr;  // the language's text last used
  std::array<int, 3> shown_{};           // the figures last written
  int tinted_ = -1;                      // colour last given: -1 none, 0 pending, 1 done
};

}  // namespace game
