// The tutorial hand's steps: the hand is the HUD's, reached through its registry slot.
#include "game/play/tutorial.h"

#include "engine/core/game_object.h"
#include "game/level/ui_manager.h"

namespace game::tutorial {

namespace {
// Null while no UI manager is registered or it has no hand; both steps then do nothing.
engine::GameObject* hand() {
  UIManager* ui = UIManager::_UIManager.get();
  return ui ? ui->HandTutorial.get() : nullptr;
}
// Null past the last child; `i` must not be negative, since only the upper end is checked.
engine::GameObject* step(engine::GameObject& root, int i) {
  return i < static_cast<int>(root.children().size()) ? root.children()[i].get() : nullptr;
}
}  // namespace

void advance(int from) {
  engine::GameObject* root = hand();
  if (!root) return;
  engine::GameObject* current = step(*root, from);
  if (!current) return;
  current->SetActive(false);
  // With three children, advance(2) hides child 2 and shows nothing.
  if (engine::GameObject* next = step(*root, from + 1)) next->SetActive(true);
}

void end(TutorialEnd how) {
  engine::GameObject* root = hand();
  if (!root) return;
  // Needed for HideRoot too: a hand with fewer than four children stays as it is.
  engine::GameObject* last = step(*root, 3);
  if (!last) return;
  if (how == TutorialEnd::HideRoot)
    root->SetActive(false);
  else
    last->SetActive(false);
}

}  // namespace game::tutorial
