// The goal labels: figures read from the baskets and the scoring, composed into the language's
// text when they change.
#include "game/level/goal_text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/common/scoring.h"
#include "game/level/ui_manager.h"
#include "game/play/basket.h"
#include "game/services/localization.h"
#include "game/services/saved_state.h"

namespace game {

namespace {
constexpr std::string_view kFigureNames[] = {"Placed",   "FirstMark", "SecondMark", "KindsStocked",
                                             "PassMark", "Reached",   "CoinsWon"};
constexpr auto kKindNames = [] {
  std::array<std::string_view, kItemKindCount> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kItemKinds[i].tag;
  return names;
}();

int placed(ItemKind kind) {
  const Basket* b = Basket::of(kind);
  return b ? b->count : 0;
}
}  // namespace

std::span<const std::string_view> enumNames(GoalFigure) {
  return kFigureNames;
}

std::span<const std::string_view> enumNames(ItemKind) {
  return kKindNames;
}

GoalFigures goalFigures(GoalFigure figure, ItemKind kind) {
  const UIManager* ui = UIManager::_UIManager.get();
  switch (figure) {
    case GoalFigure::Placed: {
      const int n = placed(kind);
      return {{n, 0, 0}, n >= game::kSecondThreshold};
    }
    case GoalFigure::FirstMark:
      return {{game::kFirstThreshold, 0, 0}, placed(kind) >= game::kFirstThreshold};
    case GoalFigure::SecondMark:
      return {{game::kSecondThreshold, 0, 0}, placed(kind) >= game::kSecondThreshold};
    case GoalFigure::KindsStocked: {
      const int stocked = ui ? ui->CheckItem : 0;
      return {{std::min(stocked, game::kKindsForNext), game::kKindsForNext, game::kFirstThreshold},
              stocked >= game::kKindsForNext};
    }
    case GoalFigure::PassMark:
      return {{game::kWinAt, 0, 0}, false};
    case GoalFigure::Reached: {
      const int accuracy = ui ? ui->AccuracyValue : 0;
      return {{accuracy, game::kWinAt, 0}, accuracy >= game::kWinAt};
    }
    case GoalFigure::CoinsWon:
      return {{saved::kCoinsLevelWon, 0, 0}, true};
  }
  return {};
}

void composeGoalText(std::string& out, std::string_view format, const std::array<int, 3>& values) {
  out.clear();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
        format[i + 1] < '0' + static_cast<int>(values.size())) {
      out += std::to_string(values[static_cast<size_t>(format[i + 1] - '0')]);
      i += 2;
    } else {
      out += format[i];
    }
  }
}

void GoalText::OnEnable() {
  // Shown in the middle of a frame (a result panel from its sequence), the label is written
  // before the frame is painted. Before the language is first asked for, the first frame does
  // it, so enabling never makes that first request earlier than the scene's own texts do.
  if (LocalizationManager::_instance() || key.empty()) refresh();
}

void GoalText::Update() {
  refresh();
}

void GoalText::refresh() {
  // The label found last stays the object's first text while it lives: components only join at
  // the end of the list.
  engine::Text* label = label_.get();
  if (!label || label->destroying()) {
    label = gameObject().GetComponent<engine::Text>();
    label_ = label;
  }
  if (!label) return;
  const GoalFigures now = goalFigures(figure, kind);
  static const std::string kFigureAlone = "{0}";
  const std::string* format =
      key.empty() ? &kFigureAlone : LocalizationManager::GetInstance().GetValue(key);
  if (!written_ || format != format_ || now.values != shown_) {
    // A key the table lacks shows as an empty text, as a localized text does.
    composeGoalText(label->text, format ? std::string_view(*format) : std::string_view(),
                    now.values);
    written_ = true;
    format_ = format;
    shown_ = now.values;
  }
  if (tint && tinted_ != static_cast<int>(now.done)) {
    label->color = now.done ? doneColor : pendingColor;
    tinted_ = static_cast<int>(now.done);
  }
}

void GoalText::describe(engine::Inspector& in) {
  in.field("figure", figure);
  in.field("kind", kind);
  in.field("key", key);
  in.field("tint", tint);
  in.field("pendingColor", pendingColor);
  in.field("doneColor", doneColor);
}

}  // namespace game
