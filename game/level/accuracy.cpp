// The accuracy count-up.
#include "game/level/accuracy.h"

#include <algorithm>
#include <string>

#include "engine/ui/ui.h"
#include "game/level/ui_manager.h"

namespace game {

namespace {
constexpr float kStepSeconds = 0.05f;  // game time per step of the read-out
constexpr float kFillStep = 0.01f;     // fridge fill added per step
}  // namespace

void Accuracy::Start() {
  AccuracyCheck = false;
}

void Accuracy::Update() {
  // A count-up asked for while AccuracyCheck is set ends at once without touching anything, so
  // it is not started at all then: the same outcome without a coroutine frame every frame.
  if (AccuracyCheck) return;
  StartCoroutine(AccuracyFun());
}

engine::Routine Accuracy::AccuracyFun() {
  if (AccuracyCheck) co_return;
  AccuracyCheck = true;
  int i = 0;
  for (;;) {
    // The accuracy is read anew at every check: a value that changes mid-count is followed.
    const UIManager* ui = UIManager::_UIManager.get();
    if (!ui || i > ui->AccuracyValue) co_return;
    co_await engine::WaitForSeconds{kStepSeconds};
    ui = UIManager::_UIManager.get();
    if (!ui) co_return;
    if (engine::Text* readOut = ui->AccuracyText.get()) readOut->text = std::to_string(i) + "%";
    if (engine::Image* fridge = ui->Fridge.get())
      fridge->fillAmount = std::clamp(fridge->fillAmount + kFillStep, 0.0f, 1.0f);
    ++i;
  }
}

void Accuracy::describe(engine::Inspector& in) {
  in.field("AccuracyCheck", AccuracyCheck);
}

}  // namespace game
