// What a layout allows: which slots conflict, the best a player can score and what careless play
// scores. The level tests check every layout with it; the autoplay bot will play its placements.
#pragma once

#include <array>
#include <vector>

#include "game/common/item_kind.h"
#include "game/common/scoring.h"
#include "game/play/level_data.h"

namespace game {

/// Placements of each kind, indexed by ItemKind.
using KindCounts = std::array<int, kItemKindCount>;

/// Slots of different kinds whose world boxes overlap (touching counts) conflict: once an item
/// stands in one, the other is blocked for the rest of the level. Slots of one kind never do.
bool slotsConflict(const SlotSpec& a, const SlotSpec& b);

/// For every slot of the level, the indices of the slots it conflicts with, ascending.
std::vector<std::vector<int>> conflictGraph(const LevelData& level);

/// The accuracy of a level's placements: for each kind kPoints once its count reaches
/// kFirstThreshold and kPoints more at kSecondThreshold, capped at kFullMarks (as the HUD
/// scores).
int accuracyOf(const KindCounts& counts);

/// The points of a level's placements before the cap: accuracyOf without its kFullMarks.
int pointsOf(const KindCounts& counts);

/// The most points before the cap that a conflict-free choice of at most kBasketItems of each
/// kind scores (what the layout leaves over full marks).
int bestPoints(const LevelData& level);

/// How many of the placed slots (indices into level.slots) are of each kind.
KindCounts countsOf(const LevelData& level, const std::vector<int>& placement);

/// A conflict-free choice of slots with the highest accuracy the level allows, at most
/// kBasketItems of each kind: the kinds in basket order, each kind's slots in file order (any
/// order of a conflict-free set can be played). Once the accuracy is settled, every further slot
/// that conflicts with none placed is added, in file order, while its kind has items left (the
/// accuracy can only stay). The search takes each
/// connected part of the conflict graph on its own (work grows with the size of the largest
/// part, exponentially, so keep the parts small: a layout's parts are a few slots each). Each
/// part is enumerated to its undominated count vectors; then a depth-first search over the parts,
/// with a bound and a memo of counts per part, picks the best combination.
std::vector<int> bestPlacement(const LevelData& level);

/// Careless play: the kinds one after another in basket order; for each, every slot of it in
/// file order that no placed item blocks, until its basket is empty. Returns the placements in
/// the order made.
std::vector<int> greedyPlacement(const LevelData& level);

}  // namespace game
