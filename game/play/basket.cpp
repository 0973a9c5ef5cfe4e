// Basket selection, lifting, stock display and the empty animation.
#include "game/play/basket.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/facades.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/play/play_common.h"
#include "game/play/tutorial.h"

namespace game {

Basket* Basket::of(ItemKind kind) {
  return BasketFamily::live(static_cast<size_t>(kind));
}

Basket& addBasket(engine::GameObject& o, ItemKind kind) {
  return BasketFamily::add(o, static_cast<size_t>(kind));
}

void Basket::Awake() {
  BasketFamily::enrol(static_cast<size_t>(kind_), this);
}

void Basket::Start() {
  isUp = false;
  selected = false;
  const auto& children = gameObject().children();
  total = static_cast<int>(children.size()) - 1;
  // The stock in the order it goes: from the top down, as a player takes from a full basket;
  // items level with each other go in child order.
  stock_.clear();
  hidden_ = 0;
  for (size_t i = 1; i < children.size(); ++i) stock_.emplace_back(children[i].get());
  std::stable_sort(stock_.begin(), stock_.end(), [](const auto& a, const auto& b) {
    return a->transform().localPosition().y > b->transform().localPosition().y;
  });
}

void Basket::OnMouseDown() {
  if (gameObject().tag == kind().tag) {
    selected = true;
    for (int k = 0; k < kItemKindCount; ++k)
      if (Basket* other = of(static_cast<ItemKind>(k)); other && other != this)
        other->selected = false;
    engine::Log::info(std::string(kind().basketLog) + "True");
    tutorial::advance(2);
  }
  if (isUp) return;
  isUp = true;
  // Every basket not at rest drops back (this one too, if it was up), then this one rises.
  if (engine::GameObject* parent = gameObject().parent()) {
    for (size_t i = 0; i < parent->children().size(); ++i) {
      engine::Transform& t = parent->children()[i]->transform();
      engine::Vector3 p = t.position();
      if (p.y != kRestY) t.setPosition({p.x, p.y - kLift, p.z});
    }
  }
  engine::Vector3 p = transform().position();
  transform().setPosition({p.x, p.y + kLift, p.z});
}

void Basket::OnMouseUp() {
  isUp = false;
}

void Basket::Update() {
  if (!selected) return;
  for (; hidden_ < stock_.size() && hidden_ < static_cast<size_t>(std::max(count, 0)); ++hidden_)
    if (engine::GameObject* item = stock_[hidden_].get()) item->SetActive(false);
  if (count == total) {
    // One shake per instant of game time: while paused, frames pass but game time does not,
    // and the sequences started then would never end.
    const double now = engine::Time::time();
    if (now != lastEmptyStart_) {
      lastEmptyStart_ = now;
      StartCoroutine(AnimPlay());
    }
  }
}

engine::Routine Basket::AnimPlay() {
  if (engine::Animator* a = animatorOf(*this)) a->SetBool("isEmpty", true);
  co_await engine::WaitForSeconds{2.0f};
  if (engine::Animator* a = animatorOf(*this)) a->SetBool("isEmpty", false);
}

void Basket::Door1AnimDisAble() {
  setFlags(*this, "door1Open", false, "door1Close", true);
}

void Basket::addPlaced() {
  if (count < INT_MAX) ++count;
}

void Basket::describe(engine::Inspector& in) {
  in.field("isUp", isUp);
  in.field(kind().selectedField, selected);
  in.field(kind().countField, count);
  in.field(kind().totalField, total);
  in.method("Door1AnimDisAble", &Basket::Door1AnimDisAble);
}

}  // namespace game
