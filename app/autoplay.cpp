// The autoplay bot: a list of taps and waits, and looks at the screen that decide the next ones.
#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/level/ui_manager.h"
#include "game/play/basket.h"
#include "game/play/compartment.h"
#include "game/play/item_slot.h"
#include "game/play/level_solver.h"
#include "game/services/saved_state.h"

namespace app {

namespace {
using engine::GameObject;
using engine::Vector3;

// Frames for things the game animates: the door swings open in 1 s, a compartment in 0.5 s.
constexpr long kDoorFrames = 75;
constexpr long kCompartmentFrames = 40;
// Frames a tapped place or basket takes to answer (the slots look at the baskets in Update).
constexpr long kSettleFrames = 2;
// The longest waits for what the game shows by itself: a scene, an offer's close button (3 s),
// the result panel (7 s after the next-level button), the result buttons' grow-in (3 s).
constexpr long kSceneFrames = 10 * 60;
constexpr long kPanelFrames = 15 * 60;

engine::Engine& engine() {
  return engine::Engine::current();
}

std::string sceneName() {
  const engine::Scene* s = engine().activeScene();
  return s ? s->name() : std::string();
}

bool shows(const GameObject* o) {
  return o && o->activeInHierarchy();
}

/// The clickable button on the active object of that name, or nullptr.
const engine::Button* buttonNamed(std::string_view name) {
  const GameObject* o = GameObject::Find(name);
  const engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
  return b && b->clickable() ? b : nullptr;
}

/// Where a button lies on the screen: the centre of its rectangle.
Vector3 centreOf(const engine::Button& b) {
  const auto* rt = b.gameObject().GetComponent<engine::RectTransform>();
  const engine::Rect r = rt ? rt->screenRect() : engine::Rect{};
  return {r.x + r.w / 2, r.y + r.h / 2, 0};
}

/// Where a world point shows on the screen (through the main camera).
Vector3 onScreen(Vector3 world) {
  const engine::Camera* cam = engine::Camera::main();
  return cam ? cam->worldToScreen(world) : Vector3{};
}

/// Where an object of the fridge shows: the centre of what it draws, else of its collider.
Vector3 onScreen(const GameObject& o) {
  if (const auto* m = o.GetComponent<engine::MeshRenderer>(); m && m->isVisible()) {
    const engine::Aabb b = m->worldBounds();
    return onScreen((b.min + b.max) * 0.5f);
  }
  if (const auto* c = o.GetComponent<engine::BoxCollider>()) {
    const engine::Aabb b = c->worldBounds();
    return onScreen((b.min + b.max) * 0.5f);
  }
  return onScreen(o.transform().position());
}

/// The offer's or card's close button that shows, or nullptr.
const engine::Button* closeButton() {
  return buttonNamed("CloseBtn");
}

/// True while one of the reward offers shows (its close button may not show yet).
bool offerShowing() {
  const GameObject* canvas = GameObject::Find("RewardCanvas_Portrait");
  if (!canvas) return false;
  for (const auto& c : canvas->children())
    if (c->activeSelf()) return true;
  return false;
}

/// The number of the layout the level shows (its "LevelK" under "Levels"), or 0.
int shownLayout() {
  const GameObject* levels = GameObject::Find("Levels");
  if (!levels) return 0;
  for (const auto& c : levels->children())
    if (c->activeSelf() && c->name.starts_with("Level")) return std::atoi(c->name.c_str() + 5);
  return 0;
}

game::UIManager* hud() {
  return game::UIManager::_UIManager.get();
}
}  // namespace

AutoplayBot::AutoplayBot(int levels, AutoplaySkill skill, uint64_t seed)
    : levels_(levels), skill_(skill), random_(seed) {
  then([this] { decide(); });
}

void AutoplayBot::until(std::string what, long frames, std::function<bool()> check) {
  todo_.push_back({Action::Kind::Until, {}, frames, std::move(check), std::move(what)});
}

void AutoplayBot::then(std::function<void()> look) {
  todo_.push_back({Action::Kind::Look, {}, 0, {}, {}, std::move(look)});
}

void AutoplayBot::fail(const std::string& why) {
  engine::Log::error("autoplay: " + why);
  failed_ = true;
  done_ = true;
  todo_.clear();
}

Driver::Step AutoplayBot::next(RunLoop& loop) {
  loop_ = &loop;
  using Type = engine::InputEvent::Type;
  auto send = [&loop](engine::InputEvent e) {
    // A card of the window over the game meets the bot's input as the player's.
    if (!loop.backend().takesScriptedInput(e)) loop.engine().queueInput(std::move(e));
  };
  if (releasing_) {
    releasing_ = false;
    send({.type = Type::PointerUp, .x = releaseAt_.x, .y = releaseAt_.y});
    return Step::Frame;
  }
  if (backReleasing_) {
    backReleasing_ = false;
    send({.type = Type::KeyChange, .key = engine::Key::Escape, .down = false});
    return Step::Frame;
  }
  while (!done_ && !todo_.empty()) {
    Action& a = todo_.front();
    switch (a.kind) {
      case Action::Kind::Tap:
        // A card of the window over the game (the stand-in ad that comes with a result) is
        // closed first, with the back key, as a player would.
        if (loop.backend().cardShowing()) {
          send({.type = Type::KeyChange, .key = engine::Key::Escape, .down = true});
          backReleasing_ = true;
          return Step::Frame;
        }
        send({.type = Type::PointerDown, .x = a.point.x, .y = a.point.y});
        releasing_ = true;
        releaseAt_ = a.point;
        todo_.pop_front();
        return Step::Frame;
      case Action::Kind::Back:
        send({.type = Type::KeyChange, .key = engine::Key::Escape, .down = true});
        backReleasing_ = true;
        todo_.pop_front();
        return Step::Frame;
      case Action::Kind::Wait:
        if (a.frames-- > 0) return Step::Frame;
        todo_.pop_front();
        break;
      case Action::Kind::Until:
        if (a.check()) {
          todo_.pop_front();
          break;
        }
        if (a.frames-- <= 0) {
          fail("gave up waiting for " + a.what + " (level " + std::to_string(level_) + ")");
          break;
        }
        return Step::Frame;
      case Action::Kind::Look: {
        // What the look queues comes before everything queued already.
        auto look = std::move(a.look);
        std::deque<Action> rest = std::move(todo_);
        todo_.clear();
        rest.pop_front();
        look();
        for (Action& r : rest) todo_.push_back(std::move(r));
        break;
      }
    }
  }
  return Step::Done;
}

void AutoplayBot::decide() {
  if (played_ >= levels_) {
    done_ = true;
    return;
  }
  // A card of the window (the stand-in ad) lies over everything: the back key closes it.
  if (loop_ && loop_->backend().cardShowing()) {
    todo_.push_back({Action::Kind::Back});
    wait(kSettleFrames);
  } else if (const std::string scene = sceneName(); scene == "MainMenu") {
    inMenu();
  } else if (scene == "GamePlay") {
    inPlay();
  } else {
    wait(10);  // the start-up notice hands over by itself
  }
  then([this] { decide(); });
}

void AutoplayBot::inMenu() {
  inLevel_ = false;
  // An offer comes with the menu and with the grid; its close button shows after a while.
  if (const engine::Button* close = closeButton()) {
    tap(centreOf(*close));
    wait(10);
    return;
  }
  if (offerShowing()) {
    wait(10);
    return;
  }
  if (shows(GameObject::Find("LevelMenu"))) {
    const int unlocked =
        engine().prefs().getInt(game::saved::kUnlockLevel, game::saved::kUnlockLevelDefault);
    const int level = std::clamp(unlocked, 1, 20);
    if (const engine::Button* tile = buttonNamed("Level" + std::to_string(level))) {
      tap(centreOf(*tile));
      until("the play scene to load", kSceneFrames, [] { return sceneName() == "GamePlay"; });
    } else {
      wait(10);
    }
    return;
  }
  if (const engine::Button* play = buttonNamed("StartBtn")) {
    tap(centreOf(*play));
    wait(10);
    return;
  }
  wait(10);
}

void AutoplayBot::inPlay() {
  game::UIManager* ui = hud();
  if (!ui) {
    wait(1);
    return;
  }
  if (const engine::Button* close = closeButton()) {
    tap(centreOf(*close));
    wait(10);
    return;
  }
  if (!inLevel_) {
    inLevel_ = true;
    level_ = engine().prefs().getInt(game::saved::kCurrentLevel, game::saved::kCurrentLevelDefault);
    startedAt_ = engine().gameTime();
    seen_.clear();
    // The door first; then what stands behind it.
    const GameObject* door = GameObject::Find("door1");
    if (!door) return fail("no door in the play scene");
    tap(onScreen(*door));
    until("the door to open", 30, [ui] { return ui->isStart; });
    wait(kDoorFrames);
    then([this] { survey(); });
    then([this] { play(); });
    then([this] { finish(); });
    return;
  }
  wait(10);
}

void AutoplayBot::survey() {
  for (int c = 0; c < game::kCompartmentCount; ++c) {
    then([this, c] {
      game::Compartment* box = game::Compartment::of(static_cast<game::CompartmentId>(c));
      if (!box || !box->gameObject().activeInHierarchy()) return;
      tap(onScreen(box->gameObject()));
      until(std::string(box->table().className) + " to open", 30, [box] { return box->isOpen; });
      wait(kCompartmentFrames);
      for (int k = 0; k < game::kItemKindCount; ++k) {
        then([this, c, k] {
          game::Basket* basket = game::Basket::of(static_cast<game::ItemKind>(k));
          if (!basket || !basket->gameObject().activeInHierarchy()) return;
          if (!basket->selected) {
            tap(onScreen(basket->gameObject()));
            until("the basket to be selected", 30, [basket] { return basket->selected; });
          }
          wait(kSettleFrames);
          // Every outline that shows in the open compartment is a free place of the selected
          // kind (those of the others lie behind their closed fronts).
          then([this, c, k] {
            const game::CompartmentTraits& shelf =
                game::traits(static_cast<game::CompartmentId>(c));
            engine().forEachObject([&](GameObject& o) {
              if (o.name != "Ghost" || !o.parent()) return true;
              const auto* m = o.GetComponent<engine::MeshRenderer>();
              if (!m || !m->isVisible()) return true;
              const Vector3 at = o.transform().position();
              if (std::abs(at.x - shelf.x) > shelf.width / 2 ||
                  std::abs(at.y - shelf.y) > shelf.height / 2)
                return true;
              GameObject* slot = o.parent();
              for (const Seen& s : seen_)
                if (s.slot == slot) return true;
              seen_.push_back({slot, k, c, o.transform().position(), m->size});
              return true;
            });
          });
        });
      }
      then([this] {
        if (const auto* off = buttonNamed("BoxOffBtn")) {
          tap(centreOf(*off));
          wait(kCompartmentFrames);
        }
      });
    });
  }
}

void AutoplayBot::play() {
  // What was seen, as a layout the solver reads: each place's centre from its shelf's.
  // The hasty player takes each kind's places in whatever order the eye falls on them.
  if (skill_ == AutoplaySkill::Careless)
    for (size_t i = seen_.size(); i > 1; --i) std::swap(seen_[i - 1], seen_[random_() % i]);
  game::LevelData seen;
  seen.file = "what the screen shows";
  for (const Seen& s : seen_) {
    const auto id = static_cast<game::CompartmentId>(s.compartment);
    const game::CompartmentTraits& shelf = game::traits(id);
    seen.slots.push_back({static_cast<game::ItemKind>(s.kind), id, s.centre.x - shelf.x,
                          s.centre.y - shelf.y, s.size.x, s.size.y});
  }
  const std::vector<int> chosen =
      skill_ == AutoplaySkill::Best ? game::bestPlacement(seen) : game::greedyPlacement(seen);
  // Compartment by compartment in the order chosen (one opens at a time), each kind's places
  // together.
  std::vector<int> order;
  for (int c = 0; c < game::kCompartmentCount; ++c)
    for (int k = 0; k < game::kItemKindCount; ++k)
      for (int i : chosen)
        if (seen_[static_cast<size_t>(i)].compartment == c &&
            seen_[static_cast<size_t>(i)].kind == k)
          order.push_back(i);
  if (skill_ == AutoplaySkill::Careless) {
    // As the hasty player goes: kind after kind, each left for the next after somewhere between
    // its first mark and an empty basket.
    order.clear();
    std::array<int, game::kItemKindCount> left{};
    for (int& n : left)
      n = game::kFirstThreshold +
          static_cast<int>(random_() % (game::kBasketItems - game::kFirstThreshold + 1));
    for (int i : chosen)
      if (left[static_cast<size_t>(seen_[static_cast<size_t>(i)].kind)]-- > 0) order.push_back(i);
  }
  for (int i : order) {
    then([this, i] {
      const Seen& s = seen_[static_cast<size_t>(i)];
      game::UIManager* ui = hud();
      // The hasty player ends the level as soon as it can.
      if (skill_ == AutoplaySkill::Careless && ui && shows(ui->NextLevelBtn.get())) return;
      game::Compartment* box =
          game::Compartment::of(static_cast<game::CompartmentId>(s.compartment));
      if (!box) return fail("a compartment went away");
      if (!box->isOpen) {
        if (const auto* off = buttonNamed("BoxOffBtn")) {
          tap(centreOf(*off));
          wait(kCompartmentFrames);
        }
        tap(onScreen(box->gameObject()));
        until(std::string(box->table().className) + " to open", 30, [box] { return box->isOpen; });
        wait(kCompartmentFrames);
      }
      game::Basket* basket = game::Basket::of(static_cast<game::ItemKind>(s.kind));
      if (!basket) return fail("a basket went away");
      if (!basket->selected) {
        tap(onScreen(basket->gameObject()));
        until("the basket to be selected", 30, [basket] { return basket->selected; });
        wait(kSettleFrames);
      }
      auto* place = s.slot->GetComponent<game::ItemSlot>();
      tap(onScreen(s.centre));
      until("an item in " + s.slot->name, 30, [place] { return place && place->isShow; });
    });
  }
}

void AutoplayBot::finish() {
  if (const auto* off = buttonNamed("BoxOffBtn")) {
    tap(centreOf(*off));
    wait(kCompartmentFrames);
  }
  until("the next-level button", 60, [] { return buttonNamed("NextLevelBtn") != nullptr; });
  then([this] {
    tap(centreOf(*buttonNamed("NextLevelBtn")));
    until("the result panel", kPanelFrames, [] {
      const game::UIManager* ui = hud();
      return ui && (shows(ui->LevelComp.get()) || shows(ui->LevelFail.get()));
    });
    then([this] {
      const game::UIManager* ui = hud();
      const bool won = shows(ui->LevelComp.get());
      const double seconds = engine().gameTime() - startedAt_;
      char line[160];
      std::snprintf(line, sizeof line, "level %d layout %d accuracy %d %s coins %d time %.2f",
                    level_, shownLayout(), ui->AccuracyValue, won ? "won" : "lost",
                    engine().prefs().getInt(game::saved::kCoins, game::saved::kCoinsDefault),
                    seconds);
      engine::Log::line("", line);
      ++played_;
      if (played_ >= levels_) return;
      // On to the next level after a win, the same again after a loss, once the buttons grew.
      const std::string button = won ? "NextBtn" : "ReplayBtn";
      until(button, kPanelFrames, [button] { return buttonNamed(button) != nullptr; });
      wait(kSettleFrames);
      then([this, button] {
        tap(centreOf(*buttonNamed(button)));
        inLevel_ = false;
        until("the next level to load", kSceneFrames, [] {
          const game::UIManager* now = hud();
          return now && !shows(now->LevelComp.get()) && !shows(now->LevelFail.get()) &&
                 !now->isStart;
        });
      });
    });
  });
}

}  // namespace app
