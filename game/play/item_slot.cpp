// Slot colliders, placement and the overlap rule that keeps kinds from mixing.
#include "game/play/item_slot.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "game/play/basket.h"
#include "game/play/play_common.h"
#include "game/play/tutorial.h"

namespace game {

namespace {
bool visible(const engine::MeshRenderer* r) {
  return r && r->enabled() && r->isVisible();
}

// Own basket selected and no other: the only state in which this kind can be placed.
bool onlyOwnSelected(ItemKind own) {
  // The own basket first: with it not selected (most frames, for most slots) that is the answer.
  const Basket* mine = Basket::of(own);
  if (!mine || !mine->selected) return false;
  for (int k = 0; k < kItemKindCount; ++k) {
    if (static_cast<ItemKind>(k) == own) continue;
    const Basket* b = Basket::of(static_cast<ItemKind>(k));
    if (b && b->selected) return false;
  }
  return true;
}

// The kind's basket has an item left to place.
bool itemsLeft(ItemKind kind) {
  const Basket* b = Basket::of(kind);
  return b && b->count < b->total;
}
}  // namespace

ItemSlot& addItemSlot(engine::GameObject& o, ItemKind kind) {
  return ItemSlotFamily::add(o, static_cast<size_t>(kind));
}

void ItemSlot::Awake() {
  collider_ = gameObject().GetComponent<engine::BoxCollider>();
  renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
  if (engine::Transform* ghost = transform().Find("Ghost"))
    ghost_ = ghost->gameObject().GetComponent<engine::MeshRenderer>();
  if (engine::Transform* flash = transform().Find("Flash"))
    flash_ = flash->gameObject().GetComponent<engine::Animator>();
  ItemSlotFamily::enrol(static_cast<size_t>(kind_), this);
}

void ItemSlot::Start() {
  isCol = false;
  isShow = false;
  isSpace = true;
  if (engine::BoxCollider* c = collider()) c->setEnabled(false);
}

void ItemSlot::Update() {
  engine::BoxCollider* c = collider();
  if (!c) return;
  if (onlyOwnSelected(kind_))
    c->setEnabled(true);
  else if (!visible(renderer()))
    c->setEnabled(false);
  // A placed item on screen keeps the collider it had, so other kinds still meet it.
  if (engine::MeshRenderer* g = ghost_.get()) {
    const bool free = c->enabled() && !isShow && isSpace && itemsLeft(kind_);
    if (g->enabled() != free) g->setEnabled(free);
  }
}

void ItemSlot::OnMouseDown() {
  engine::Log::info(kind().checkMessage);
  Basket* own = Basket::of(kind_);
  if (!own || !onlyOwnSelected(kind_) || own->count >= own->total) return;
  engine::Log::info(kind().placeMessage);
  engine::BoxCollider* c = collider();
  if (c) c->setEnabled(true);
  if (!isSpace) {
    engine::Log::info("取消放置");
    if (c) c->setEnabled(false);  // the collider rule switches it on again next frame
    return;
  }
  if (engine::MeshRenderer* r = renderer()) r->setEnabled(true);
  playSound("heavy");
  tutorial::end(kind().tutorialEnd);
  if (!gameObject().children().empty()) gameObject().children()[0]->SetActive(true);
  if (!isShow) {
    isShow = true;
    own->addPlaced();
  }
}

void ItemSlot::OnTriggerStay(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  const ItemKindTraits* k = kindByTag(o.tag);
  if (!k || k->kind == kind_) return;  // untagged objects and its own kind never block it
  const bool wasFree = isSpace && !isShow;
  isSpace = false;
  // An unplaced item of the other kind is switched off: only a placed one stays to block.
  auto* r = o.GetComponent<engine::MeshRenderer>();
  if (!visible(r)) {
    if (auto* c = o.GetComponent<engine::BoxCollider>()) c->setEnabled(false);
    if (r) r->setEnabled(false);
  } else if (wasFree) {
    // This place is gone: the placed item that took it flashes, so the player sees why.
    if (auto* taker = o.GetComponent<ItemSlot>()) taker->flash();
  }
}

void ItemSlot::flash() {
  replayFlag(flash_.get(), "flash");
}

void ItemSlot::describe(engine::Inspector& in) {
  if (kind().slotHasIsCol) in.field("isCol", isCol);
  in.field("isShow", isShow);
  in.field("isSpace", isSpace);
}

}  // namespace game
