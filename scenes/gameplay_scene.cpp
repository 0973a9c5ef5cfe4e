// The play scene: the fridge with its doors and compartments, the three level layouts read
// from their data files, the six baskets, the pan object and the HUD.
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/common/scoring.h"
#include "game/level/accuracy.h"
#include "game/level/button_effects.h"
#include "game/level/goal_text.h"
#include "game/level/ui_manager.h"
#include "game/play/basket.h"
#include "game/play/compartment.h"
#include "game/play/game_manger.h"
#include "game/play/item_slot.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "game/play/swipe.h"
#include "game/services/localization.h"
#include "scenes/build_helpers.h"
#include "scenes/scenes.h"

namespace scenes {
using engine::AnimClip;
using engine::AnimKey;
using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Vector3;

namespace {
// World layout. The camera frames the fridge (x −4..4, y −3.2..6.4), the pan rail above it and
// the baskets at y −7.19 below it: half-height 8 around y −0.6 shows y −8.6..7.4, x ±4.5.
constexpr float kCameraY = -0.6f;
constexpr float kCameraSize = 8.0f;
constexpr float kPixelsPerUnit = 1280.0f / 2.0f / kCameraSize;  // on the 720x1280 screen
constexpr float kFridgeY = 1.6f, kFridgeW = 8.0f, kFridgeH = 9.6f;
// The corner radius of the back's and the door's pictures (art/fridge_back_*, art/door1: 28 and
// 26 of 400 viewBox units across, about 0.56 and 0.51 units), rounded up.
constexpr float kFridgeCorner = 0.6f;
constexpr float kBasketSpacing = 1.35f;
constexpr float kSlotDepth = 0.3f;
constexpr float kRackThickness = 0.1f, kRackZ = 0.3f;  // behind the slots, before the back
constexpr float kCoverZ = -0.4f, kDoorZ = -0.8f;
constexpr float kAnimSeconds = 0.3f;
const Color kStoredFridgeColour{0.8f, 0.8f, 0.8f, 1};  // replaced on the first frame
// The accuracy panel's fridge picture, which fills from the bottom one hundredth per point.
constexpr float kFillY = 250, kFillW = 300, kFillH = 420;
// The goal strip: under the fridge's foot (screen y -208), y -220..-332, above the next-level
// button's largest size (its top at -356); the level label sits at its left end.
constexpr float kStripY = -276, kStripW = 700, kStripH = 112, kStripCell = 112;
const Color kPendingMark{0.55f, 0.6f, 0.66f, 1};
const Color kReachedMark{0.45f, 0.86f, 0.42f, 1};
// The flashes that answer a tap: a warm white, lit up and gone again.
constexpr Color kFlashOn{1, 0.95f, 0.6f, 0.75f}, kFlashOff{1, 0.95f, 0.6f, 0};

// A flash: the object's colour goes from clear to `on` and back, `times` times in a row, when its
// animator's flag "flash" rises; it is over by itself.
void addFlash(GameObject& o, Color on, int times) {
  auto& a = o.AddComponent<engine::Animator>();
  a.declare("flash");
  const Color off{on.r, on.g, on.b, 0};
  std::vector<AnimKey> keys{AnimKey{0, std::nullopt, std::nullopt, std::nullopt, off}};
  for (int i = 0; i < times; ++i) {
    const float t = 0.22f * static_cast<float>(i);
    keys.push_back(AnimKey{t + 0.06f, std::nullopt, std::nullopt, std::nullopt, on});
    keys.push_back(AnimKey{t + 0.22f, std::nullopt, std::nullopt, std::nullopt, off});
  }
  a.addClip(AnimClip{"flash", std::move(keys), false});
}

// The HUD's band under the fridge (its foot at screen y −208, a lifted basket's top at −455):
// the level label at the top, the goal strip, then the next-level button below them, pulsing up
// to 1.2 times its size (264 x 96 pixels at most, y −452..−356).
constexpr float kLevelLabelX = -200, kLevelLabelY = -238;
constexpr float kNextButtonY = -404;
constexpr float kNextButtonPulse = 1.2f;

GameObject& collider(GameObject& o, Vector3 size, bool trigger) {
  auto& c = o.AddComponent<engine::BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  return o;
}

// An animator whose open flag moves the object to `open` and whose close flag brings it back.
void openCloseAnimator(GameObject& o, const std::string& openFlag, const std::string& closeFlag,
                       Vector3 openPos, Vector3 openScale) {
  auto& a = o.AddComponent<engine::Animator>();
  a.declare(openFlag);
  a.declare(closeFlag, true);
  const Vector3 closedPos = o.transform().localPosition(), closedScale = o.transform().localScale();
  AnimKey open{kAnimSeconds, openPos, std::nullopt, openScale, std::nullopt};
  AnimKey closed{kAnimSeconds, closedPos, std::nullopt, closedScale, std::nullopt};
  a.addClip(AnimClip{openFlag, {open}, false});
  a.addClip(AnimClip{closeFlag, {closed}, false});
}

void addFridge(engine::Scene& scene, std::vector<engine::Ref<GameObject>>& body) {
  GameObject& fridge = scene.create("Fridge");
  // The back shows the cabinet's picture (set-up puts in the one of the drawn colour); the thin
  // side and top strips stay plain. They stop short of the rounded corners of the back and the
  // door, so no square corner of colour shows past a rounded one.
  body = {&art(shape(fridge, "FridgeBack", Shape::RoundedBox, {0, kFridgeY, 0.6f},
                     {kFridgeW, kFridgeH, 0.2f}, kStoredFridgeColour),
               "art/fridge_back_grey"),
          &shape(fridge, "FridgeSideLeft", Shape::Box, {-kFridgeW / 2 + 0.05f, kFridgeY, 0},
                 {0.1f, kFridgeH - 2 * kFridgeCorner, 1}, kStoredFridgeColour),
          &shape(fridge, "FridgeSideRight", Shape::Box, {kFridgeW / 2 - 0.05f, kFridgeY, 0},
                 {0.1f, kFridgeH - 2 * kFridgeCorner, 1}, kStoredFridgeColour),
          &shape(fridge, "FridgeTop", Shape::Box, {0, kFridgeY + kFridgeH / 2 - 0.05f, 0},
                 {kFridgeW - 2 * kFridgeCorner, 0.1f, 1}, kStoredFridgeColour)};

  // Each compartment is the cover of its shelf; opening slides it down into the gap below. A
  // press it refuses makes it wobble on the spot.
  std::vector<game::Compartment*> compartments;
  for (const game::CompartmentTraits& t : game::kCompartments) {
    GameObject& cover =
        shape(fridge, std::string(t.className), Shape::RoundedBox, {t.x, t.y, kCoverZ},
              {t.width, t.height, 0.1f}, Color{0.85f, 0.93f, 0.97f, 0.9f});
    art(cover, t.width > 3 ? "art/cover_wide" : "art/cover");
    collider(cover, {t.width, t.height, 0.1f}, false);
    const float stripH = 0.2f;
    openCloseAnimator(cover, std::string(t.openFlag), std::string(t.closeFlag),
                      {t.x, t.y - t.height / 2 - 0.12f, kCoverZ}, {1, stripH / t.height, 1});
    auto& anim = *cover.GetComponent<engine::Animator>();
    anim.declare("refused");
    std::vector<AnimKey> wobble;
    for (auto [time, degrees] :
         {std::pair{0.04f, 4.0f}, std::pair{0.12f, -3.5f}, std::pair{0.2f, 2.5f},
          std::pair{0.27f, -1.0f}, std::pair{0.32f, 0.0f}})
      wobble.push_back(AnimKey{time, std::nullopt, degrees, std::nullopt, std::nullopt});
    anim.addClip(AnimClip{"refused", std::move(wobble), false});
    compartments.push_back(&game::addCompartment(cover, t.id));
  }

  // The main door covers the whole front; open, it is a thin edge beside the fridge.
  GameObject& door = shape(fridge, "door1", Shape::RoundedBox, {0, kFridgeY, kDoorZ},
                           {kFridgeW - 0.1f, kFridgeH - 0.1f, 0.1f}, Color{0.92f, 0.94f, 0.96f, 1});
  art(door, "art/door1");
  collider(door, {kFridgeW - 0.1f, kFridgeH - 0.1f, 0.1f}, false);
  openCloseAnimator(door, "door1Open", "door1Close", {-kFridgeW / 2 - 0.25f, kFridgeY, kDoorZ},
                    {0.06f, 1, 1});
  door.AddComponent<game::door1>();

  // The second door: the flap of the drawer under the bottom shelves.
  GameObject& flap = shape(fridge, "door2", Shape::Box, {0, -2.95f, kCoverZ}, {7.6f, 0.4f, 0.1f},
                           Color{0.7f, 0.78f, 0.85f, 1});
  art(flap, "art/door2");
  collider(flap, {7.6f, 0.4f, 0.1f}, false);
  auto& flapAnim = flap.AddComponent<engine::Animator>();
  flapAnim.declare("door2Open");
  flapAnim.declare("door2Close", true);
  flapAnim.addClip(AnimClip{
      "door2Open",
      {AnimKey{kAnimSeconds, std::nullopt, std::nullopt, Vector3{1, 0.3f, 1}, std::nullopt}}});
  flapAnim.addClip(AnimClip{
      "door2Close",
      {AnimKey{kAnimSeconds, std::nullopt, std::nullopt, Vector3{1, 1, 1}, std::nullopt}}});
  flap.AddComponent<game::door2>();

  // Over each shelf, in front of what stands on it, after the doors: the flash of an open
  // compartment that keeps another from opening (its cover is then only a strip under the shelf).
  for (size_t i = 0; i < game::kCompartments.size(); ++i) {
    const game::CompartmentTraits& t = game::kCompartments[i];
    GameObject& glow =
        shape(fridge, std::string(t.className) + "Flash", Shape::RoundedBox,
              {t.x, t.y, kCoverZ - 0.05f}, {t.width - 0.1f, t.height - 0.1f, 0.01f}, kFlashOff);
    addFlash(glow, kFlashOn, 2);
    compartments[i]->shelfFlash = glow.GetComponent<engine::Animator>();
  }
}

// A kind's place in a row of all kinds, centred on 0 (-2.5 to 2.5 for six).
float centredPlace(game::ItemKind k) {
  return static_cast<float>(k) - static_cast<float>(game::kItemKindCount - 1) / 2;
}

// One layout: every slot of its data file, stored with its item hidden and named after its kind
// and its place among the slots of that kind ("coke3").
void addSlots(GameObject& layout, const game::LevelData& data) {
  const std::vector<std::string> names = game::slotNames(data);
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const game::SlotSpec& s = data.slots[i];
    const game::ItemKindTraits& k = game::traits(s.kind);
    GameObject& slot =
        shape(layout, names[i], k.shape, game::worldCenter(s), {s.w, s.h, kSlotDepth}, k.color);
    art(slot, k.art);
    slot.tag = std::string(k.tag);
    slot.GetComponent<engine::MeshRenderer>()->setEnabled(false);
    // The collider is the box the level's solver reasons about.
    collider(slot, {s.w, s.h, game::kSlotBoxDepth}, true);
    // The first child: a shine shown once an item stands in the slot.
    GameObject& shine = shape(slot, "Shine", Shape::Circle, {s.w * 0.25f, s.h * 0.25f, -0.2f},
                              {0.12f, 0.12f, 0.01f}, Color{1, 1, 1, 0.8f});
    shine.SetActive(false);
    // The second child: the kind's outline, which the slot shows while it is a free place for
    // the selected basket. Opaque: the picture itself keeps its fill faint and its outline solid.
    GameObject& ghost = shape(slot, "Ghost", k.shape, {0, 0, -0.01f}, {s.w, s.h, 0.01f},
                              Color{k.color.r, k.color.g, k.color.b, 1});
    art(ghost, k.ghostArt);
    ghost.GetComponent<engine::MeshRenderer>()->setEnabled(false);
    // The third child: the flash of a placed item that has just taken a place of another kind.
    // In front of the item (its box reaches kSlotDepth / 2 towards the camera), behind the shine.
    GameObject& flash =
        shape(slot, "Flash", k.shape, {0, 0, -0.17f}, {s.w * 1.08f, s.h * 1.08f, 0.01f}, kFlashOff);
    addFlash(flash, Color{1, 1, 1, 0.75f}, 1);
    game::addItemSlot(slot, s.kind);
  }
}

// The layout's racks, after its slots: a thin glass shelf across the compartment at each rack's
// height, its top where the slots stand, behind them. Nothing collides with it.
void addRacks(GameObject& layout, const game::LevelData& data) {
  for (size_t i = 0; i < data.racks.size(); ++i) {
    const game::RackSpec& r = data.racks[i];
    const game::CompartmentTraits& t = game::traits(r.compartment);
    const float w = t.width - 0.1f;
    art(shape(layout, "Rack" + std::to_string(i + 1), Shape::Box,
              {t.x, t.y + r.height - kRackThickness / 2, kRackZ}, {w, kRackThickness, 0.02f},
              Color{0.9f, 0.96f, 1.0f, 0.9f}),
        t.width > 3 ? "art/rack_wide" : "art/rack");
  }
}

// The six baskets under one parent at y −7.19, each with child 0 (its label) and nine items of
// stock; their positions are the item-box positions the level set-up deals them onto.
void addBaskets(engine::Scene& scene, std::vector<engine::Ref<GameObject>>& baskets,
                std::vector<engine::Ref<GameObject>>& positions) {
  GameObject& row = scene.create("ItemBoxes");
  GameObject& spots = scene.create("ItemBoxPositions");
  for (const game::ItemKindTraits& k : game::kItemKinds) {
    const int i = static_cast<int>(k.kind);
    const float x = centredPlace(k.kind) * kBasketSpacing;
    GameObject& b =
        shape(row, std::string(k.basketClass), Shape::RoundedBox, {x, game::Basket::kRestY, 0},
              {1.2f, 0.8f, 0.6f}, Color{0.93f, 0.86f, 0.7f, 1});
    art(b, "art/basket");
    b.tag = std::string(k.tag);
    collider(b, {1.2f, 0.8f, 0.6f}, false);
    auto& anim = b.AddComponent<engine::Animator>();
    anim.declare("isEmpty");
    anim.declare("door1Open");
    anim.declare("door1Close");
    // Empty: a shake to and fro while the flag stays up.
    anim.addClip(AnimClip{"isEmpty",
                          {AnimKey{0.05f, std::nullopt, 6.0f, std::nullopt, std::nullopt},
                           AnimKey{0.15f, std::nullopt, -6.0f, std::nullopt, std::nullopt},
                           AnimKey{0.2f, std::nullopt, 0.0f, std::nullopt, std::nullopt}},
                          true});
    marker(b, "Label", {0, -0.3f, -0.35f});
    // The stock keeps the shape of its picture, no wider or taller than 0.3, in rows of three
    // from the top down (the basket hides the top row first); the lower rows stand in front of
    // the upper ones.
    const float w = k.artAspect >= 1 ? 0.3f : 0.3f * k.artAspect;
    const float h = k.artAspect >= 1 ? 0.3f / k.artAspect : 0.3f;
    for (int s = 0; s < game::kBasketItems; ++s) {
      const int fromBottom = (game::kBasketItems - 1 - s) / 3;
      art(shape(
              b, "Item" + std::to_string(s + 1), k.shape,
              {(static_cast<float>(s % 3) - 1) * 0.32f,
               static_cast<float>(fromBottom) * 0.22f - 0.12f,
               -0.4f + 0.03f * static_cast<float>(fromBottom) + 0.01f * static_cast<float>(s % 3)},
              {w, h, 0.05f}, k.color),
          k.art);
    }
    game::addBasket(b, k.kind);
    baskets.emplace_back(&b);
    positions.emplace_back(
        &marker(spots, "ItemBoxPos" + std::to_string(i + 1), {x, game::Basket::kRestY, 0}));
  }
}

// The pan object on the rail above the fridge, with stops at the rail's ends it bumps into.
void addPanRail(engine::Scene& scene) {
  GameObject& rail = scene.create("Rail");
  GameObject& magnet = shape(rail, "Magnet", Shape::RoundedBox, {0, 6.9f, -0.5f},
                             {0.9f, 0.5f, 0.2f}, Color{0.95f, 0.55f, 0.2f, 1});
  art(magnet, "art/magnet");
  collider(magnet, {0.9f, 0.5f, 0.2f}, false);
  auto& pan = magnet.AddComponent<game::swipe>();
  pan.TouchSpeed = 1.0f / kPixelsPerUnit;  // follows the finger
  pan.speed = 2;
  magnet.AddComponent<game::collision>();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& stop =
        shape(rail, side < 0 ? "StopLeft" : "StopRight", Shape::Box, {side * 4.6f, 6.9f, -0.5f},
              {0.2f, 0.6f, 0.2f}, Color{0.4f, 0.4f, 0.45f, 1});
    art(stop, "art/rail_stop");
    collider(stop, {0.2f, 0.6f, 0.2f}, false);
  }
  // The bar itself, behind the magnet and between the stops; nothing touches it.
  art(shape(rail, "RailBar", Shape::Box, {0, 6.9f, -0.45f}, {9.2f, 0.3f, 0.1f},
            Color{0.55f, 0.6f, 0.65f, 1}),
      "art/rail");
}

// A full-screen panel, hidden. Modal: while it shows, the HUD and the fridge beneath it take
// no taps, and the back key and a lost focus answer only its own buttons.
GameObject& panel(GameObject& ui, std::string name, Color color) {
  GameObject& p = uiRect(ui, std::move(name), 0, 0, 720, 1280);
  auto& backdrop = p.AddComponent<engine::Image>();
  backdrop.color = color;
  backdrop.blocksTaps = true;
  p.SetActive(false);
  return p;
}

// A button showing the art `picture`.
GameObject& button(GameObject& ui, std::string name, float x, float y, float w, float h,
                   std::string_view picture) {
  GameObject& b = uiRect(ui, std::move(name), x, y, w, h);
  artImage(b, picture);
  b.AddComponent<engine::Button>();
  return b;
}

// The rounded card a panel's contents stand on, under everything else of the panel (the
// pictures are drawn for these two sizes).
void card(GameObject& panel, float y, bool tall) {
  if (tall)
    artRect(panel, "Card", 0, y, 440, 600, "art/panel_tall");
  else
    artRect(panel, "Card", 0, y, 520, 420, "art/panel_wide");
}

// A localized label over the whole of `parent` (an empty key leaves it without a text).
GameObject& caption(GameObject& parent, std::string key) {
  GameObject& t = label(parent, "Label", 0, 0, 260, 70, "", 32);
  if (!key.empty()) t.AddComponent<game::LocalizationText>().key = std::move(key);
  return t;
}

// A panel's heading at height `y`, over its card's header band.
void title(GameObject& panel, float y, std::string key) {
  GameObject& t = label(panel, "Title", 0, y, 480, 60, "", 38);
  t.AddComponent<game::LocalizationText>().key = std::move(key);
}

// A button of a panel bound to one of UIManager's handlers, with a localized caption.
GameObject& handlerButton(GameObject& panel, game::UIManager& manager, std::string name,
                          const char* handler, float x, float y, std::string key,
                          std::string_view picture = "art/button_yellow") {
  GameObject& b = button(panel, std::move(name), x, y, 200, 90, picture);
  b.GetComponent<engine::Button>()->bind(manager, handler);
  if (!key.empty()) caption(b, std::move(key));
  return b;
}

// A goal label's figure and the language table key of its text (empty: the figure alone).
game::GoalText& goalText(GameObject& o, game::GoalFigure figure, std::string key) {
  auto& g = o.AddComponent<game::GoalText>();
  g.figure = figure;
  g.key = std::move(key);
  return g;
}

// A goal label's colour: `pending` until its mark is reached, `reached` after.
void goalTint(game::GoalText& g, Color pending, Color reached) {
  g.tint = true;
  g.pendingColor = pending;
  g.doneColor = reached;
  g.gameObject().GetComponent<engine::Text>()->color = pending;
}

// The HUD: level label, pause, close and next buttons, the tutorial hand, the four panels.
game::UIManager& addHud(engine::Scene& scene) {
  GameObject& ui = canvas(scene, "Canvas");
  auto& manager = scene.create("UIManager").AddComponent<game::UIManager>();
  // Under the fridge, where nothing of the play field reaches: the rail runs along the top.
  manager.LevelTxt =
      tint(label(ui, "LevelTxt", kLevelLabelX, kLevelLabelY, 300, 36, "", 28), kLightText)
          .GetComponent<engine::Text>();
  manager.LevelTxt->alignment = engine::TextAnchor::MiddleLeft;

  GameObject& close = button(ui, "BoxOffBtn", 250, -420, 180, 70, "art/button_close_box");
  close.GetComponent<engine::Button>()->bind(manager, "BoxOffBtnOff");
  close.SetActive(false);
  manager.BoxOffBtn = &close;
  GameObject& next = button(ui, "NextLevelBtn", -200, kNextButtonY, 220, 80, "art/button_green");
  next.GetComponent<engine::Button>()->bind(manager, "NextLeveBtnF");
  caption(next, "next_level");
  // Pulses once it shows; at its largest it stays between the level label and the lifted
  // baskets.
  auto& pulse = next.AddComponent<game::ButtonScaleEff>();
  pulse.scaleStartValue = 1;
  pulse.scaleEndValue = kNextButtonPulse;
  next.SetActive(false);
  manager.NextLevelBtn = &next;
  GameObject& pause = button(ui, "PauseBtn", 300, 590, 90, 90, "art/pause");
  auto& pauseButton = *pause.GetComponent<engine::Button>();
  pauseButton.bind(manager, "OnPauseBtnClick");
  // The back key and a lost focus pause the level, as a tap on the button does.
  pauseButton.backKey = true;
  pauseButton.onFocusLost = true;

  // The hand points at the door's handle, a compartment, a basket and a slot in turn: it stands
  // below each, the top of its picture (the fingertip) just short of the point, and taps towards
  // it over and over. The points are pixels from the screen centre: the handle's lower end,
  // midbox1's handle (0.3 above its lower edge), the lower edge of the basket on the second
  // place and the middle of midbox1's shelf. Under the basket there is room for a smaller hand.
  GameObject& hand = uiRect(ui, "HandTutorial", 0, 0, 720, 1280);
  struct Pointing {
    float x, y, size;
  };
  const Pointing steps[4] = {{246, 34, 96}, {-208, 92, 96}, {-162, -559, 72}, {-208, 176, 96}};
  for (int i = 0; i < 4; ++i) {
    const Pointing& p = steps[i];
    // The fingertip of art/hand is 2/96 of its width left of its centre.
    const Vector3 rest{p.x + p.size * 2 / 96, p.y - 6 - p.size / 2, 0};
    GameObject& s = uiRect(hand, "Step" + std::to_string(i), rest.x, rest.y, p.size, p.size);
    artImage(s, "art/hand");
    auto& tap = s.AddComponent<engine::Animator>();
    tap.declare("tap");
    const Vector3 pressed{rest.x, rest.y + 8, 0};
    tap.addClip(
        AnimClip{"tap",
                 {AnimKey{0.2f, pressed, std::nullopt, Vector3{0.92f, 0.92f, 1}, std::nullopt},
                  AnimKey{0.4f, rest, std::nullopt, Vector3{1, 1, 1}, std::nullopt},
                  AnimKey{0.8f, rest, std::nullopt, Vector3{1, 1, 1}, std::nullopt}},
                 true});
    tap.SetBool("tap", true);  // taps whenever it shows
    s.SetActive(i == 0);
  }
  hand.SetActive(false);
  manager.HandTutorial = &hand;

  GameObject& accuracy = panel(ui, "AccuracyPanel", Color{0, 0, 0, 0.6f});
  manager.AccuracyText = tint(label(accuracy, "AccuracyText", 0, -90, 300, 80, "", 64), kLightText)
                             .GetComponent<engine::Text>();
  GameObject& fill = uiRect(accuracy, "FridgeFill", 0, kFillY, kFillW, kFillH);
  auto& fillImage = artImage(fill, "art/fridge_fill");
  fillImage.fillMethod = engine::FillMethod::Vertical;
  fillImage.fillAmount = 0;
  artRect(fill, "Outline", 0, 0, kFillW, kFillH, "art/fridge_outline");
  manager.Fridge = &fillImage;
  // The pass mark: a line across the fridge picture at the height the fill reaches at the
  // accuracy that wins, named beside it.
  GameObject& pass = uiRect(
      accuracy, "PassMark", 0,
      kFillY - kFillH / 2 + kFillH * static_cast<float>(game::kWinAt) / game::kFullMarks, 720, 40);
  uiRect(pass, "Line", 0, 0, kFillW + 30, 4).AddComponent<engine::Image>().color = kGoldText;
  GameObject& passLabel = tint(label(pass, "Label", 258, 0, 190, 40, "", 26), kGoldText);
  passLabel.GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
  goalText(passLabel, game::GoalFigure::PassMark, "goal_pass");
  accuracy.AddComponent<game::Accuracy>();  // counts up from its first frame: when the panel shows
  manager.AccuracyPanel = &accuracy;

  // The result panels: their first two buttons grow in when the panel shows.
  GameObject& won = panel(ui, "LevelComp", Color{0, 0, 0, 0.6f});
  // Under the accuracy panel's fridge and score, which stay up behind it.
  card(won, -360, false);
  GameObject& nextLevel = handlerButton(won, manager, "NextBtn", "OnNextBtnClick", 110, -340,
                                        "next_level", "art/button_green");
  GameObject& doubleCoins = handlerButton(won, manager, "DoubleCoinsBtn", "OnDoubleCoinsBtnClick",
                                          -110, -340, "", "art/button_orange");
  scenes::caption(doubleCoins, "Label", 0, 0, 200, 80, "double_coins", 36);
  handlerButton(won, manager, "ReplayBtn", "OnReplayBtnClick", -110, -460, "replay");
  handlerButton(won, manager, "MainMenuBtn", "OnMainMenuBtnClick", 110, -460, "main_menu");
  won.AddComponent<game::CompleteButtonDelay>().buttons = {&nextLevel, &doubleCoins};
  // The card's header band says what happened.
  title(won, -183, "level_complete");
  // Under the heading: the coins the win paid.
  GameObject& coins = uiRect(won, "CoinsWon", 0, -258, 400, 50);
  artRect(coins, "Icon", -120, 0, 44, 44, "art/coin");
  GameObject& coinsLabel = label(coins, "Label", 42, 0, 260, 50, "", 30);
  coinsLabel.GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
  goalText(coinsLabel, game::GoalFigure::CoinsWon, "goal_coins");
  manager.LevelComp = &won;
  GameObject& lost = panel(ui, "LevelFail", Color{0, 0, 0, 0.6f});
  card(lost, -360, false);
  GameObject& again =
      handlerButton(lost, manager, "ReplayBtn", "OnReplayBtnClick", -110, -390, "replay");
  GameObject& home =
      handlerButton(lost, manager, "MainMenuBtn", "OnMainMenuBtnClick", 110, -390, "main_menu");
  lost.AddComponent<game::CompleteButtonDelay>().buttons = {&again, &home};
  title(lost, -183, "level_fail");
  // Under the heading: the accuracy reached and the accuracy that wins.
  goalText(label(lost, "Reached", 0, -285, 480, 90, "", 28), game::GoalFigure::Reached,
           "goal_reached");
  manager.LevelFail = &lost;

  GameObject& paused = panel(ui, "pausePanel", Color{0, 0, 0, 0.6f});
  card(paused, 90, true);
  // In the card's header band.
  atY(caption(paused, "pause"), 342);
  // Above the pause button in UI order, so while the panel shows the back key resumes.
  handlerButton(paused, manager, "ResumeBtn", "OnResumeBtnClick", 0, 120, "resume")
      .GetComponent<engine::Button>()
      ->backKey = true;
  handlerButton(paused, manager, "ReplayBtn", "OnReplayBtnClick", 0, 0, "replay");
  handlerButton(paused, manager, "MainMenuBtn", "OnMainMenuBtnClick", 0, -120, "main_menu");
  manager.pausePanel = &paused;
  return manager;
}

// The goal strip, on a canvas under the HUD's (so the panels cover it): the kinds stocked
// against the kinds the next-level button needs, then per kind its picture, the items placed
// and the two marks, each lit once reached.
void addGoalStrip(engine::Scene& scene) {
  GameObject& ui = canvas(scene, "GoalCanvas", -1);
  GameObject& strip = uiRect(ui, "GoalStrip", 0, kStripY, kStripW, kStripH);
  strip.AddComponent<engine::Image>().color = Color{1, 1, 1, 0.08f};
  goalTint(goalText(label(strip, "Kinds", 0, 36, kStripW - 40, 36, "", 24),
                    game::GoalFigure::KindsStocked, "goal_kinds"),
           kLightText, kReachedMark);
  for (const game::ItemKindTraits& k : game::kItemKinds) {
    const float x = centredPlace(k.kind) * kStripCell;
    GameObject& cell = uiRect(strip, std::string(k.tag), x, -16, kStripCell - 4, 80);
    const float w = k.artAspect >= 1 ? 44 : 44 * k.artAspect;
    const float h = k.artAspect >= 1 ? 44 / k.artAspect : 44;
    artRect(cell, "Icon", -26, 12, w, h, k.art);
    const struct {
      const char* name;
      game::GoalFigure figure;
      float x, y, w, h;
      int size;
      Color pending;
    } labels[] = {{"Count", game::GoalFigure::Placed, 24, 12, 56, 44, 32, kLightText},
                  {"First", game::GoalFigure::FirstMark, -16, -28, 36, 28, 22, kPendingMark},
                  {"Second", game::GoalFigure::SecondMark, 18, -28, 36, 28, 22, kPendingMark}};
    for (const auto& l : labels) {
      game::GoalText& g =
          goalText(label(cell, l.name, l.x, l.y, l.w, l.h, "", l.size), l.figure, "");
      g.kind = k.kind;
      goalTint(g, l.pending, kReachedMark);
    }
  }
}

}  // namespace

void buildGamePlay(engine::Scene& scene) {
  GameObject& cam = scene.create("MainCamera");
  cam.tag = "MainCamera";
  cam.transform().setLocalPosition({0, kCameraY, -10});
  cam.AddComponent<engine::Camera>().orthographicSize = kCameraSize;

  std::vector<engine::Ref<GameObject>> body;
  addFridge(scene, body);

  // Three level layouts, stored hidden; set-up shows the one of the saved level.
  GameObject& levels = scene.create("Levels");
  std::vector<engine::Ref<GameObject>> layouts;
  for (int i = 0; i < game::kLayoutCount; ++i) {
    GameObject& layout = levels.addChild("Level" + std::to_string(i + 1));
    layout.SetActive(false);
    const game::LevelData data = game::loadLevel(i);
    addSlots(layout, data);
    addRacks(layout, data);
    layouts.emplace_back(&layout);
  }

  std::vector<engine::Ref<GameObject>> baskets, positions;
  addBaskets(scene, baskets, positions);
  addPanRail(scene);
  addHud(scene);

  auto& gm = scene.create("GameManger").AddComponent<game::GameManger>();
  gm.Levels = layouts;
  gm.FridgeColor = body;
  gm.ItemBox = baskets;
  gm.ItemBoxPos = positions;

  addGoalStrip(scene);
}

}  // namespace scenes
