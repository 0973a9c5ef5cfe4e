// Compartment presses and closes over the compartment table; the main and second doors.
#include "game/play/compartment.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/common/game_state.h"
#include "game/level/ui_manager.h"
#include "game/play/play_common.h"
#include "game/play/tutorial.h"

namespace game {

// Presses on compartments and doors become animator flags, sounds, tutorial steps and reports.
// Each compartment enrols itself in its family's slot on Awake, and a press looks the others up
// through those slots, so their open flags decide whether it may open. Opening and closing also
// switch one HUD button through the UI manager, whose panels the main door checks before it starts
// play.
engine::Ref<door1> door1::_door1;

namespace {
void showBoxOffButton(bool on) {
  if (UIManager* ui = UIManager::_UIManager.get()) show(ui->BoxOffBtn, on);
}
}  // namespace

Compartment* Compartment::of(CompartmentId id) {
  return CompartmentFamily::live(static_cast<size_t>(id));
}

void Compartment::Awake() {
  CompartmentFamily::enrol(static_cast<size_t>(id_), this);
}

void Compartment::Start() {
  isOpen = false;
}

// Blocking is a mask test: topbox has 0xFE, so an open topbox2 (bit 0x02) refuses it, while
// midbox1 has 0xF9 and ignores topbox2.
void Compartment::OnMouseDown() {
  const CompartmentTraits& t = table();
  if (t.pressLog) engine::Log::info(kDestroyAfterClick);
  // A compartment missing from the scene counts as closed.
  for (const CompartmentTraits& other : kCompartments)
    if ((t.blockedBy & bit(other.id)) != 0)
      if (Compartment* c = of(other.id); c && c->isOpen) {
        // Refused: this one wobbles and the open one in its way flashes.
        replayFlag(gameObject().GetComponent<engine::Animator>(), "refused");
        replayFlag(c->shelfFlash.get(), "flash");
        // Returning here leaves the open flag, tutorial and tap report untouched by a refused
        // press.
        return;
      }
  isOpen = true;
  setFlags(*this, t.openFlag, true, t.closeFlag, false);
  showBoxOffButton(true);
  playSound("BoxOpen");
  tutorial::advance(1);
  reportTap();
}

// There is no test of isOpen, so closing a closed compartment still sets the close flags and hides
// the button.
void Compartment::Close() {
  const CompartmentTraits& t = table();
  setFlags(*this, t.openFlag, false, t.closeFlag, true);
  showBoxOffButton(false);
  isOpen = false;
}

void Compartment::describe(engine::Inspector& in) {
  in.field(table().openField, isOpen);
  in.method(table().closeOp, &Compartment::Close);
}

Compartment& addCompartment(engine::GameObject& o, CompartmentId id) {
  return CompartmentFamily::add(o, static_cast<size_t>(id));
}

void closeAllCompartments() {
  for (const CompartmentTraits& t : kCompartments)
    if (Compartment* c = Compartment::of(t.id)) c->Close();
}

// ---- doors ----

void door1::Awake() {
  _door1 = this;
}

void door1::OnMouseDown() {
  UIManager* ui = UIManager::_UIManager.get();
  if (!ui) {
    engine::Log::error("door1: no UIManager in the scene");
    return;
  }
  // The door refuses to open while a panel is up.
  for (const engine::Ref<engine::GameObject>* panel :
       {&ui->pausePanel, &ui->LevelComp, &ui->AccuracyPanel})
    if (engine::GameObject* p = panel->get(); p && p->activeSelf()) return;
  engine::Log::info("开始游戏");
  playSound("FridgeOpen");
  reportState(state::kPlayStarted);
  // Resuming from pause picks code 5 over 4 by this flag.
  ui->isStart = true;
  setFlags(*this, "door1Open", true, "door1Close", false);
  tutorial::advance(0);
  reportTap();
}

void door1::Door1AnimDisAble() {
  playSound("FridgeClose");
  setFlags(*this, "door1Open", false, "door1Close", true);
}

void door1::describe(engine::Inspector& in) {
  in.method("Door1AnimDisAble", &door1::Door1AnimDisAble);
}

void door2::OnMouseDown() {
  engine::Log::info(kDestroyAfterClick);
  engine::Animator* a = animatorOf(*this);
  if (!a) return;
  // Both flags derive from this one reading: if it was true, door2Open becomes false and
  // door2Close true.
  const bool wasOpen = a->GetBool("door2Open");
  setFlags(*this, "door2Open", !wasOpen, "door2Close", wasOpen);
}

}  // namespace game
