// The game's facts for the asset tools, from the game's own tables, and its solver's verdict on a
// layout file. The build writes the facts to game_facts.json; tools/make_levels.py and
// tools/make_art.py read them there instead of declaring the kinds, shelves and scores again.
//
//   game_facts                      the facts as JSON on standard output
//   game_facts --write PATH         the same into PATH
//   game_facts --solve FILE...      per layout file: its faults, conflicting pairs, the best
//                                   accuracy and points before the cap, and what careless play
//                                   scores and places of each kind
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/number_text.h"
#include "game/common/item_kind.h"
#include "game/common/scoring.h"
#include "game/play/compartments.h"
#include "game/play/game_manger.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"

namespace {

using nlohmann::ordered_json;

// A float as the table writes it ("0.45", not the double nearest the float).
double decimal(float f) {
  return std::strtod(engine::floatText(f).c_str(), nullptr);
}

std::string str(std::string_view s) {
  return std::string(s);
}

// A colour as "#rrggbb".
std::string hex(engine::Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return buf;
}

ordered_json facts() {
  ordered_json kinds = ordered_json::array();
  for (const game::ItemKindTraits& k : game::kItemKinds)
    kinds.push_back({{"tag", str(k.tag)},
                     {"slotSize", {decimal(k.slotWidth), decimal(k.slotHeight)}},
                     {"art", str(k.art)},
                     {"ghostArt", str(k.ghostArt)}});
  ordered_json shelves = ordered_json::array();
  for (const game::CompartmentTraits& c : game::kCompartments)
    shelves.push_back({{"compartment", str(c.className)},
                       {"center", {decimal(c.x), decimal(c.y)}},
                       {"size", {decimal(c.width), decimal(c.height)}}});
  ordered_json looks = ordered_json::array();
  for (const game::FridgeLook& l : game::kFridgeLooks)
    looks.push_back({{"art", str(l.art)}, {"color", hex(l.color)}});
  return {{"kinds", kinds},
          {"shelves", shelves},
          {"fridgeLooks", looks},
          {"layoutCount", game::kLayoutCount},
          {"shelfTolerance", decimal(game::kShelfTolerance)},
          {"restTolerance", decimal(game::kRestTolerance)},
          {"scoring",
           {{"basketItems", game::kBasketItems},
            {"firstThreshold", game::kFirstThreshold},
            {"secondThreshold", game::kSecondThreshold},
            {"points", game::kPoints},
            {"fullMarks", game::kFullMarks},
            {"kindsForNext", game::kKindsForNext},
            {"winAt", game::kWinAt}}}};
}

ordered_json solve(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{"file", path}, {"faults", {path + ": cannot be read"}}};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const game::LevelData level = game::parseLevel(text, path);
  size_t pairs = 0;
  for (const std::vector<int>& list : game::conflictGraph(level)) pairs += list.size();
  const game::KindCounts best = game::countsOf(level, game::bestPlacement(level));
  const game::KindCounts careless = game::countsOf(level, game::greedyPlacement(level));
  return {{"file", path},
          {"faults", level.faults},
          {"slots", level.slots.size()},
          {"conflictingPairs", pairs / 2},
          {"bestAccuracy", game::accuracyOf(best)},
          {"bestPoints", game::bestPoints(level)},
          {"carelessAccuracy", game::accuracyOf(careless)},
          {"careless", careless}};
}

int usage() {
  std::cerr << "usage: game_facts [--write PATH | --solve FILE...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cout << facts().dump(2) << "\n";
    return 0;
  }
  if (args[0] == "--write" && args.size() == 2) {
    std::ofstream out(args[1], std::ios::binary);
    out << facts().dump(2) << "\n";
    if (!out) {
      std::cerr << "game_facts: cannot write " << args[1] << "\n";
      return 1;
    }
    return 0;
  }
  if (args[0] == "--solve" && args.size() >= 2) {
    ordered_json all = ordered_json::array();
    for (size_t i = 1; i < args.size(); ++i) all.push_back(solve(args[i]));
    std::cout << all.dump(2) << "\n";
    return 0;
  }
  return usage();
}
