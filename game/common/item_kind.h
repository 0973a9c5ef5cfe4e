// The six item kinds and everything that differs between them, in one table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ports/draw_list.h"

namespace game {

/// The grocery kinds, in basket order.
enum class ItemKind : uint8_t { Coke, EnergyDrink, IceCream, Sandwich, Strawbery, CocoCream };
inline constexpr int kItemKindCount = 6;

/// What a placement into a slot of the kind does to the tutorial hand (when its step child 3
/// exists): hide the hand's root, or hide step child 3 only.
enum class TutorialEnd : uint8_t { HideRoot, HideStep3 };

/// Everything the baskets, the slots and the scenes need to know of one kind.
struct ItemKindTraits {
  ItemKind kind;
  std::string_view tag;          ///< the tag its basket and its slots carry
  std::string_view basketClass;  ///< the basket's class name
  std::string_view selectedField, countField, totalField;  ///< the basket's field names
  std::string_view basketLog;  ///< logged before "True" when the basket is selected
  std::string_view slotClass;  ///< the slot's class name
  std::string_view checkMessage, placeMessage;  ///< the slot's placement log lines
  TutorialEnd tutorialEnd;
  /// The slot class has the `isCol` field and a registry slot (all but the coke slot).
  bool slotHasIsCol;
  engine::Color color;   ///< the item's colour on screen (a plain shape, where no art is painted)
  std::string_view art;  ///< the item's picture (assets/art/<name>.svg)
  std::string_view ghostArt;    ///< the outline a free slot of the kind shows
  float artAspect;              ///< width over height of both pictures
  engine::Shape shape;          ///< the plain shape its slots and stock are drawn as
  float slotWidth, slotHeight;  ///< the size of its slots in the layouts (world units)
};

// The coconut-cream slot ends the tutorial and switches off overlapping unplaced items like the
// coke, energy-drink, ice-cream and sandwich slots do.
inline constexpr std::array<ItemKindTraits, kItemKindCount> kItemKinds{{
    {ItemKind::Coke,
     "coke",
     "basketCoke",
     "isCoke",
     "countCoke",
     "totalCoke",
     "coke ",
     "itemShowCoke",
     "可乐放置检测",
     "放置可乐",
     TutorialEnd::HideRoot,
     false,
     {0.78f, 0.1f, 0.12f, 1},
     "art/coke",
     "art/coke_ghost",
     90.0f / 140,
     engine::Shape::Can,
     0.45f,
     0.7f},
    {ItemKind::EnergyDrink,
     "energydrink",
     "basketEnergyDrink",
     "isDrink",
     "countDrink",
     "totalDrink",
     "coke ",
     "itemShowEnergyDrink",
     "能量饮料放置检测",
     "放置能量饮料",
     TutorialEnd::HideRoot,
     true,
     {0.2f, 0.45f, 0.9f, 1},
     "art/energydrink",
     "art/energydrink_ghost",
     80.0f / 144,
     engine::Shape::Can,
     0.4f,
     0.72f},
    {ItemKind::IceCream,
     "icecream",
     "basketIceCream",
     "isIceCream",
     "countIceCream",
     "totalIceCream",
     "isIceCream ",
     "itemShowIceCream",
     "冰淇淋放置检测",
     "放置冰淇淋",
     TutorialEnd::HideRoot,
     true,
     {0.98f, 0.8f, 0.86f, 1},
     "art/icecream",
     "art/icecream_ghost",
     120.0f / 100,
     engine::Shape::Circle,
     0.6f,
     0.5f},
    {ItemKind::Sandwich,
     "sandwich",
     "basketSandwich",
     "isSandwich",
     "countSandwich",
     "totalSandwich",
     "isSandwich ",
     "itemShowSandwich",
     "三明治放置检测",
     "放置三明治",
     TutorialEnd::HideRoot,
     true,
     {0.93f, 0.73f, 0.38f, 1},
     "art/sandwich",
     "art/sandwich_ghost",
     150.0f / 90,
     engine::Shape::Box,
     0.75f,
     0.45f},
    {ItemKind::Strawbery,
     "strawbery",
     "basketStrawbery",
     "isStrawbery",
     "countStrawbery",
     "totalStrawbery",
     "strawbery ",
     "itemShowStrawbery",
     "草莓放置检测",
     "放置草莓",
     TutorialEnd::HideStep3,
     true,
     {0.9f, 0.2f, 0.35f, 1},
     "art/strawbery",
     "art/strawbery_ghost",
     110.0f / 90,
     engine::Shape::Circle,
     0.55f,
     0.45f},
    {ItemKind::CocoCream,
     "cococream",
     "basketCocoCream",
     "isCrean",
     "countCoco",
     "totalCoco",
     "isCrean ",
     "itemShowCocoCream",
     "椰子奶油放置检测",
     "放置椰子奶油",
     TutorialEnd::HideRoot,
     true,
     {0.96f, 0.94f, 0.86f, 1},
     "art/cococream",
     "art/cococream_ghost",
     100.0f / 110,
     engine::Shape::RoundedBox,
     0.5f,
     0.55f},
}};

constexpr const ItemKindTraits& traits(ItemKind k) {
  return kItemKinds[static_cast<size_t>(k)];
}

/// The kind whose tag is `tag`, or nullptr.
constexpr const ItemKindTraits* kindByTag(std::string_view tag) {
  for (const ItemKindTraits& t : kItemKinds)
    if (t.tag == tag) return &t;
  return nullptr;
}

static_assert(
    [] {
      for (size_t i = 0; i < kItemKinds.size(); ++i)
        if (static_cast<size_t>(kItemKinds[i].kind) != i) return false;
      return true;
    }(),
    "rows stand at their kind");

static_assert(
    [] {
      for (const ItemKindTraits& t : kItemKinds) {
        const float d = t.artAspect - t.slotWidth / t.slotHeight;
        if (d > 1e-4f || d < -1e-4f) return false;
      }
      return true;
    }(),
    "a kind's pictures have the aspect of its slots");

}  // namespace game
