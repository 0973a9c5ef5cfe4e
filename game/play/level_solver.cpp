// The layout solver: conflicts from the slots' world boxes, the best placement by branch and
// bound over the parts of the conflict graph, and careless play.
#include "game/play/level_solver.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_set>

namespace game {
namespace {

size_t kindIndex(const SlotSpec& s) {
  return static_cast<size_t>(s.kind);
}

KindCounts capped(KindCounts c) {
  for (int& n : c) n = std::min(n, kBasketItems);
  return c;
}

// Counts of at most kBasketItems each as one number, a digit per kind.
int32_t codeOf(const KindCounts& c) {
  int32_t code = 0;
  for (int n : c) code = code * (kBasketItems + 1) + n;
  return code;
}

bool covers(const KindCounts& a, const KindCounts& b) {
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k] < b[k]) return false;
  return true;
}

// One way of filling a connected part of the conflict graph: what it gives (capped) and how.
struct Choice {
  KindCounts counts{};
  std::vector<int> slots;
};

// The connected parts of the conflict graph, each a list of ascending slot indices.
std::vector<std::vector<int>> partsOf(const std::vector<std::vector<int>>& graph) {
  std::vector<std::vector<int>> parts;
  std::vector<bool> seen(graph.size(), false);
  for (size_t start = 0; start < graph.size(); ++start) {
    if (seen[start]) continue;
    std::vector<int> part{static_cast<int>(start)};
    seen[start] = true;
    for (size_t i = 0; i < part.size(); ++i)
      for (int u : graph[static_cast<size_t>(part[i])])
        if (!seen[static_cast<size_t>(u)]) {
          seen[static_cast<size_t>(u)] = true;
          part.push_back(u);
        }
    std::sort(part.begin(), part.end());
    parts.push_back(std::move(part));
  }
  return parts;
}

// The conflict-free choices of one part that no other choice of it matches or beats in every
// kind. Walks the part's slots in order, taking or leaving each free one; leaving a slot is not
// tried when taking it blocks nothing still open, since taking it is then never worse.
class PartWalk {
 public:
  PartWalk(const LevelData& level, const std::vector<std::vector<int>>& graph,
           const std::vector<int>& part)
      : level_(level), part_(part), blockers_(part.size(), 0), later_(part.size()) {
    std::map<int, size_t> local;
    for (size_t j = 0; j < part.size(); ++j) local[part[j]] = j;
    for (size_t j = 0; j < part.size(); ++j)
      for (int u : graph[static_cast<size_t>(part[j])])
        if (size_t l = local.at(u); l > j) later_[j].push_back(l);
  }

  std::vector<Choice> choices() {
    walk(0);
    std::vector<Choice> all;
    for (auto& entry : found_) all.push_back(std::move(entry.second));
    std::vector<Choice> kept;
    for (size_t i = 0; i < all.size(); ++i) {
      bool beaten = false;
      for (size_t j = 0; j < all.size() && !beaten; ++j)
        beaten = j != i && covers(all[j].counts, all[i].counts);
      if (!beaten) kept.push_back(all[i]);
    }
    return kept;
  }

 private:
  void walk(size_t j) {
    if (j == part_.size()) {
      Choice c{capped(counts_), taken_};
      found_.try_emplace(codeOf(c.counts), std::move(c));
      return;
    }
    bool blocksSomething = false;
    if (blockers_[j] == 0) {
      const int slot = part_[j];
      for (size_t l : later_[j]) blocksSomething |= blockers_[l] == 0;
      for (size_t l : later_[j]) ++blockers_[l];
      ++counts_[kindIndex(level_.slots[static_cast<size_t>(slot)])];
      taken_.push_back(slot);
      walk(j + 1);
      taken_.pop_back();
      --counts_[kindIndex(level_.slots[static_cast<size_t>(slot)])];
      for (size_t l : later_[j]) --blockers_[l];
      if (!blocksSomething) return;
    }
    walk(j + 1);
  }

  const LevelData& level_;
  const std::vector<int>& part_;
  std::vector<int> blockers_;               ///< taken slots conflicting with each slot
  std::vector<std::vector<size_t>> later_;  ///< conflicting slots further on, as part places
  KindCounts counts_{};
  std::vector<int> taken_;
  std::map<int32_t, Choice> found_;  ///< one choice per distinct capped count
};

// Depth first over the parts, one undominated choice of each at a time; a branch is dropped when
// the most every remaining part could add of each kind would not beat the best found, or when
// the same counts were reached at the same part before.
class BestSearch {
 public:
  /// `cap`: the most a choice can score; scores are points capped there.
  BestSearch(std::vector<std::vector<Choice>> parts, int cap)
      : parts_(std::move(parts)), most_(parts_.size() + 1, KindCounts{}), cap_(cap) {
    for (size_t i = parts_.size(); i-- > 0;) {
      most_[i] = most_[i + 1];
      for (size_t k = 0; k < most_[i].size(); ++k) {
        int m = 0;
        for (const Choice& c : parts_[i]) m = std::max(m, c.counts[k]);
        most_[i][k] += m;
      }
    }
    search(0, KindCounts{});
  }

  /// The score of the best choice.
  int best() const { return best_; }

  /// The chosen slots, in no particular order (each kind may exceed kBasketItems).
  std::vector<int> chosen() const {
    std::vector<int> slots;
    for (size_t i = 0; i < bestPath_.size(); ++i) {
      const Choice& c = parts_[i][bestPath_[i]];
      slots.insert(slots.end(), c.slots.begin(), c.slots.end());
    }
    return slots;
  }

 private:
  void search(size_t i, const KindCounts& counts) {
    if (const int a = score(counts); a > best_) {
      best_ = a;
      bestPath_ = path_;
    }
    if (best_ >= cap_ || i == parts_.size()) return;
    KindCounts reachable = counts;
    for (size_t k = 0; k < reachable.size(); ++k) reachable[k] += most_[i][k];
    if (score(reachable) <= best_) return;
    const int64_t key = static_cast<int64_t>(i) * 1'000'000 + codeOf(counts);
    if (!visited_.insert(key).second) return;
    for (size_t c = 0; c < parts_[i].size() && best_ < cap_; ++c) {
      KindCounts next = counts;
      for (size_t k = 0; k < next.size(); ++k) next[k] += parts_[i][c].counts[k];
      path_.push_back(c);
      search(i + 1, capped(next));
      path_.pop_back();
    }
  }

  int score(const KindCounts& counts) const { return std::min(pointsOf(counts), cap_); }

  std::vector<std::vector<Choice>> parts_;
  std::vector<KindCounts> most_;  ///< per part: the most of each kind it and the later ones give
  std::unordered_set<int64_t> visited_;
  std::vector<size_t> path_, bestPath_;
  int cap_;
  int best_ = -1;
};

}  // namespace

bool slotsConflict(const SlotSpec& a, const SlotSpec& b) {
  return a.kind != b.kind && worldBox(a).overlaps(worldBox(b));
}

std::vector<std::vector<int>> conflictGraph(const LevelData& level) {
  const size_t n = level.slots.size();
  std::vector<engine::Aabb> boxes;
  boxes.reserve(n);
  for (const SlotSpec& s : level.slots) boxes.push_back(worldBox(s));
  std::vector<std::vector<int>> graph(n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (level.slots[i].kind != level.slots[j].kind && boxes[i].overlaps(boxes[j])) {
        graph[i].push_back(static_cast<int>(j));
        graph[j].push_back(static_cast<int>(i));
      }
  for (auto& list : graph) std::sort(list.begin(), list.end());
  return graph;
}

int pointsOf(const KindCounts& counts) {
  int points = 0;
  for (int n : counts)
    points += (n >= kFirstThreshold ? kPoints : 0) + (n >= kSecondThreshold ? kPoints : 0);
  return points;
}

int accuracyOf(const KindCounts& counts) {
  return std::min(pointsOf(counts), kFullMarks);
}

KindCounts countsOf(const LevelData& level, const std::vector<int>& placement) {
  KindCounts counts{};
  for (int i : placement) ++counts[kindIndex(level.slots[static_cast<size_t>(i)])];
  return counts;
}

namespace {
// The search over the parts of a level's conflict graph, scores capped at `cap`.
BestSearch searchOf(const LevelData& level, const std::vector<std::vector<int>>& graph, int cap) {
  std::vector<std::vector<Choice>> parts;
  for (const std::vector<int>& part : partsOf(graph))
    parts.push_back(PartWalk(level, graph, part).choices());
  // Parts with more ways to fill them first: their choice matters most.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return BestSearch(std::move(parts), cap);
}
}  // namespace

int bestPoints(const LevelData& level) {
  // No choice scores more than both thresholds of every kind.
  return std::max(searchOf(level, conflictGraph(level), kItemKindCount * 2 * kPoints).best(), 0);
}

std::vector<int> bestPlacement(const LevelData& level) {
  const std::vector<std::vector<int>> graph = conflictGraph(level);
  std::vector<int> chosen = searchOf(level, graph, kFullMarks).chosen();
  std::sort(chosen.begin(), chosen.end());

  // Keep the first kBasketItems of each kind, then add what blocks nothing chosen.
  const size_t n = level.slots.size();
  std::vector<bool> taken(n, false), blocked(n, false);
  KindCounts counts{};
  auto place = [&](int i) {
    taken[static_cast<size_t>(i)] = true;
    ++counts[kindIndex(level.slots[static_cast<size_t>(i)])];
    for (int u : graph[static_cast<size_t>(i)]) blocked[static_cast<size_t>(u)] = true;
  };
  for (int i : chosen)
    if (counts[kindIndex(level.slots[static_cast<size_t>(i)])] < kBasketItems) place(i);
  for (size_t i = 0; i < n; ++i)
    if (!taken[i] && !blocked[i] && counts[kindIndex(level.slots[i])] < kBasketItems)
      place(static_cast<int>(i));

  std::vector<int> placement;
  for (const ItemKindTraits& kind : kItemKinds)
    for (size_t i = 0; i < n; ++i)
      if (taken[i] && level.slots[i].kind == kind.kind) placement.push_back(static_cast<int>(i));
  return placement;
}

std::vector<int> greedyPlacement(const LevelData& level) {
  const std::vector<std::vector<int>> graph = conflictGraph(level);
  std::vector<bool> blocked(level.slots.size(), false);
  std::vector<int> placement;
  for (const ItemKindTraits& kind : kItemKinds) {
    int placed = 0;
    for (size_t i = 0; i < level.slots.size() && placed < kBasketItems; ++i) {
      if (level.slots[i].kind != kind.kind || blocked[i]) continue;
      placement.push_back(static_cast<int>(i));
      ++placed;
      for (int u : graph[i]) blocked[static_cast<size_t>(u)] = true;
    }
  }
  return placement;
}

}  // namespace game
