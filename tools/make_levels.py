#!/usr/bin/env python3
"""Writes the three play layouts to assets/levels/level1.json .. level3.json, or checks them.

    python3 tools/make_levels.py           # writes the layouts drawn in LAYOUTS below
    python3 tools/make_levels.py --check   # reads the JSON files and reports on each one

The JSON files are what the game reads and what designers edit by hand; this tool wrote their
first versions from the row drawings below (running it again overwrites hand edits). The check
reads whatever the files hold now and prints, per layout, the slots of each kind, the
compartments each kind uses, the best accuracy a player can reach and what careless play gets
(every kind in basket order, every slot of it in file order that is still free). It also warns
about slots outside their shelf, about slots whose bottom stands neither on their compartment's
floor nor on one of its racks, about racks nothing stands on, and about two slots whose edges
come within MARGIN of touching, where a small edit would make or break a conflict. Standard
library only; the output is the same on every run.
"""

import itertools
import json
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")

# Basket order, as in game/common/item_kind.h.
KINDS = ["coke", "energydrink", "icecream", "sandwich", "strawbery", "cococream"]
# Letters of the row drawings: C coke, D energy drink, I ice cream, S sandwich, B strawbery,
# K coconut cream.
LETTER = {"C": "coke", "D": "energydrink", "I": "icecream", "S": "sandwich", "B": "strawbery",
          "K": "cococream"}
# Slot size (width, height) of each kind, in world units.
SIZE = {
    "coke": (0.45, 0.7),
    "energydrink": (0.4, 0.72),
    "icecream": (0.6, 0.5),
    "sandwich": (0.75, 0.45),
    "strawbery": (0.55, 0.45),
    "cococream": (0.5, 0.55),
}
# Shelves as in game/play/compartments.h: centre x, y and width, height (enum order).
SHELVES = {
    "topbox": (-1.95, 4.55, 3.7, 2.7),
    "topbox2": (1.95, 4.55, 3.7, 2.7),
    "midbox1": (-2.6, 1.6, 2.4, 2.7),
    "midbox2": (0.0, 1.6, 2.4, 2.7),
    "midbox3": (2.6, 1.6, 2.4, 2.7),
    "bottombox1": (-2.6, -1.35, 2.4, 2.7),
    "bottombox2": (0.0, -1.35, 2.4, 2.7),
    "bottombox3": (2.6, -1.35, 2.4, 2.7),
}
BASKET = 9  # items in each kind's basket
SHELF_TOLERANCE = 1e-4  # how far a slot may reach past its shelf's edge (as the game reads it)
REST_TOLERANCE = 1e-4  # how far a slot's bottom may be from the floor or rack it stands on
MARGIN = 0.03  # closest two slot edges of different kinds may come to touching, either way
GAP = 0.14  # space between neighbouring units of a row
PAIR_STEP = 0.28  # centre distance of the two slots of a pair
CHAIN_OVERLAP = 0.12  # how far neighbouring slots of a chain reach into each other
CLUSTER = [-0.15, 0.15, 0.0]  # x offsets of a cluster's three slots (left, right, middle)
FLOOR = -1.35  # every compartment's floor, from its shelf's centre (shelves are 2.7 tall)

# A layout: a name and, per compartment, rows from the top (base, drawing). A row's slots stand
# on its base, the height from the shelf's centre their bottoms rest on: FLOOR for the lowest
# row, a rack (a thin shelf the play scene draws across the compartment) for the others; every
# base above the floor is one rack of the compartment. Three rows stand on the floor and racks
# at -0.45 and 0.45, two rows on the floor and a rack at 0.0. A drawing is units left to right:
# "C" one slot, "C/B" a pair (two overlapping slots), "C-B-C" a chain (each slot overlaps the
# next), "C+B+K" a cluster (three slots that all overlap). Compartments are written in this
# order, rows top to bottom, slots left to right: that is the file order.
LAYOUTS = [
    {
        "name": "Pairs",
        "compartments": [
            ("topbox", [(0.45, "C/B D C/K I"), (-0.45, "D/B S C/B"), (FLOOR, "I/S K D/K")]),
            ("topbox2", [(0.45, "C/S B D/K"), (-0.45, "C/B I D/B"), (FLOOR, "K C/K S I/S")]),
            ("midbox1", [(0.45, "C I D"), (-0.45, "B S"), (FLOOR, "K D")]),
            ("midbox2", [(0.45, "D B C"), (-0.45, "I K"), (FLOOR, "S C")]),
            ("midbox3", [(0.45, "K C D"), (-0.45, "S I"), (FLOOR, "B D")]),
            ("bottombox1", [(0.45, "I D"), (-0.45, "C B"), (FLOOR, "S K")]),
            ("bottombox2", [(0.45, "B I K"), (-0.45, "D S"), (FLOOR, "C I")]),
            ("bottombox3", [(0.45, "K B"), (-0.45, "I S"), (FLOOR, "D")]),
        ],
    },
    {
        "name": "Chains",
        "compartments": [
            ("topbox", [(0.45, "K-I-K-I-K I"), (-0.45, "C B-I-B"), (FLOOR, "S-D-S-D-S")]),
            ("topbox2", [(0.45, "C S-C-S-C-S"), (-0.45, "D-C-D-C S"), (FLOOR, "K S-D-S")]),
            ("midbox1", [(0.45, "B-D-B S"), (-0.45, "K-D-K-D-K"), (FLOOR, "B")]),
            ("midbox2", [(0.45, "C K"), (-0.45, "K-B-K-B"), (FLOOR, "S-D-S")]),
            ("midbox3", [(0.45, "B-I-B-I-B"), (-0.45, "I K-I-K"), (FLOOR, "D")]),
            ("bottombox1", [(0.45, "K-C-K-C"), (-0.45, "I I"), (FLOOR, "B-S-B")]),
            ("bottombox2", [(0.45, "C-K-C K"), (-0.45, "I"), (FLOOR, "C-B-C-B-C")]),
            ("bottombox3", [(0.45, "S C-I-C"), (-0.45, "I-B-I-B"), (FLOOR, "I")]),
        ],
    },
    {
        "name": "Clusters",
        "compartments": [
            ("topbox", [(0.0, "D+B+C I/S S S"), (FLOOR, "S K+S+D C+S+K")]),
            ("topbox2", [(0.0, "B+D+I B+K+D K"), (FLOOR, "S C/B I+C+K B")]),
            ("midbox1", [(0.0, "K+B+C S K"), (FLOOR, "K/I C+D+B")]),
            ("midbox2", [(0.0, "D K+S+C I"), (FLOOR, "C+B+I I/C")]),
            ("midbox3", [(0.0, "S/B B C"), (FLOOR, "C+S+I K K")]),
            ("bottombox1", [(0.0, "C+I+S I/S"), (FLOOR, "I I D+B+S")]),
            ("bottombox2", [(0.0, "B B+D+S K"), (FLOOR, "K/C K D")]),
            ("bottombox3", [(0.0, "D+K+B C S"), (FLOOR, "K B/C D")]),
        ],
    },
]


def unit_slots(unit):
    """The slots of one unit as (kind, dx) around the unit's centre, and its width."""
    if "/" in unit:
        a, b = (LETTER[c] for c in unit.split("/"))
        slots = [(a, -PAIR_STEP / 2), (b, PAIR_STEP / 2)]
    elif "-" in unit:
        kinds = [LETTER[c] for c in unit.split("-")]
        xs = [0.0]
        for k0, k1 in zip(kinds, kinds[1:]):
            xs.append(xs[-1] + (SIZE[k0][0] + SIZE[k1][0]) / 2 - CHAIN_OVERLAP)
        mid = (xs[0] + xs[-1]) / 2
        slots = [(k, x - mid) for k, x in zip(kinds, xs)]
    elif "+" in unit:
        kinds = [LETTER[c] for c in unit.split("+")]
        slots = list(zip(kinds, CLUSTER))
    else:
        slots = [(LETTER[unit], 0.0)]
    left = min(dx - SIZE[k][0] / 2 for k, dx in slots)
    right = max(dx + SIZE[k][0] / 2 for k, dx in slots)
    return [(k, dx - (left + right) / 2) for k, dx in slots], right - left


def build(layout):
    slots, racks = [], []
    for compartment, rows in layout["compartments"]:
        for base, drawing in reversed(rows):
            if base != FLOOR:
                racks.append({"compartment": compartment, "height": base})
        for base, drawing in rows:
            units = [unit_slots(u) for u in drawing.split()]
            total = sum(w for _, w in units) + GAP * (len(units) - 1)
            x = -total / 2
            for parts, w in units:
                for kind, dx in parts:
                    slots.append({
                        "kind": kind,
                        "compartment": compartment,
                        # Standing on the base: four places keep the bottom on it exactly.
                        "position": [round(x + w / 2 + dx, 2), round(base + SIZE[kind][1] / 2, 4)],
                        "size": list(SIZE[kind]),
                    })
                x += w + GAP
    return {"name": layout["name"], "slots": slots, "racks": racks}


def write_layout(index, level):
    lines = ["{", '  "name": %s,' % json.dumps(level["name"]), '  "slots": [']
    for i, s in enumerate(level["slots"]):
        lines.append("    " + json.dumps(s, separators=(", ", ": ")) +
                     ("," if i + 1 < len(level["slots"]) else ""))
    lines += ["  ],", '  "racks": [']
    for i, r in enumerate(level["racks"]):
        lines.append("    " + json.dumps(r, separators=(", ", ": ")) +
                     ("," if i + 1 < len(level["racks"]) else ""))
    lines += ["  ]", "}"]
    with open(os.path.join(OUT, "level%d.json" % (index + 1)), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


# --- checking ---------------------------------------------------------------------------------

def box(s):
    cx, cy, _, _ = SHELVES[s["compartment"]]
    (x, y), (w, h) = s["position"], s["size"]
    return (cx + x - w / 2, cy + y - h / 2, cx + x + w / 2, cy + y + h / 2)


def overlaps(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def reach(a, b):
    """How far the boxes reach into each other (negative: the gap between them)."""
    return min(min(a[2], b[2]) - max(a[0], b[0]), min(a[3], b[3]) - max(a[1], b[1]))


def points(counts):
    return sum(10 * (c >= 5) + 10 * (c >= BASKET) for c in counts)


def accuracy(counts):
    return min(100, points(counts))


def greedy(slots, conflicts):
    taken, blocked = [], set()
    for kind in KINDS:
        n = 0
        for i, s in enumerate(slots):
            if n == BASKET:
                break
            if s["kind"] == kind and i not in blocked:
                taken.append(i)
                blocked |= conflicts[i]
                n += 1
    return taken


def components(slots, conflicts):
    """The connected parts of the conflict graph, as sorted lists of slot indices."""
    seen, comps = set(), []
    for i in range(len(slots)):
        if i in seen:
            continue
        comp, todo = [], [i]
        seen.add(i)
        while todo:
            v = todo.pop()
            comp.append(v)
            for u in conflicts[v]:
                if u not in seen:
                    seen.add(u)
                    todo.append(u)
        comps.append(sorted(comp))
    return comps


def front(comp, slots, conflicts):
    """The count vectors of a part's conflict-free choices that no other choice beats."""
    vecs = set()

    def walk(j, blocked, counts):
        if j == len(comp):
            vecs.add(tuple(counts))
            return
        v = comp[j]
        if v not in blocked:
            k = KINDS.index(slots[v]["kind"])
            counts[k] += 1
            walk(j + 1, blocked | conflicts[v], counts)
            counts[k] -= 1
            if not conflicts[v] - blocked:
                return  # nothing it blocks is still open: taking it is never worse
        walk(j + 1, blocked, counts)

    walk(0, frozenset(), [0] * len(KINDS))
    return [v for v in vecs if not any(u != v and all(x >= y for x, y in zip(u, v)) for u in vecs)]


def best_points(slots, conflicts):
    """The most points (uncapped) of any conflict-free choice with at most 9 of each kind:
    depth-first over the parts of the conflict graph, one best choice of each part at a time,
    dropping a branch when even the most every later part could add would not beat the best."""
    fronts = [front(c, slots, conflicts) for c in components(slots, conflicts)]
    fronts.sort(key=len, reverse=True)
    # most[i][k]: the most slots of kind k the parts from i on can give.
    most = [[0] * len(KINDS) for _ in range(len(fronts) + 1)]
    for i in range(len(fronts) - 1, -1, -1):
        most[i] = [m + max(f[k] for f in fronts[i]) for k, m in enumerate(most[i + 1])]
    best, seen = [0], set()

    def go(i, counts):
        if (i, counts) in seen:
            return
        seen.add((i, counts))
        best[0] = max(best[0], points(counts))
        if i == len(fronts):
            return
        if points([min(BASKET, c + m) for c, m in zip(counts, most[i])]) <= best[0]:
            return
        for f in fronts[i]:
            go(i + 1, tuple(min(BASKET, c + n) for c, n in zip(counts, f)))

    go(0, tuple([0] * len(KINDS)))
    return best[0]


def check(index):
    name = "level%d.json" % (index + 1)
    with open(os.path.join(OUT, name), encoding="utf-8") as f:
        level = json.load(f)
    slots = level["slots"]
    boxes = [box(s) for s in slots]
    conflicts = [set() for _ in slots]
    warnings = []
    racks = level.get("racks", [])
    held = [0] * len(racks)
    for i, r in enumerate(racks):
        _, _, _, h = SHELVES[r["compartment"]]
        if not -h / 2 < r["height"] < h / 2:
            warnings.append("rack %d is outside %s" % (i + 1, r["compartment"]))
    for i, s in enumerate(slots):
        _, _, w, h = SHELVES[s["compartment"]]
        (x, y), (sw, sh) = s["position"], s["size"]
        if abs(x) + sw / 2 > w / 2 + SHELF_TOLERANCE or abs(y) + sh / 2 > h / 2 + SHELF_TOLERANCE:
            warnings.append("slot %d is outside %s" % (i + 1, s["compartment"]))
        bottom = y - sh / 2
        under = [j for j, r in enumerate(racks) if r["compartment"] == s["compartment"] and
                 abs(r["height"] - bottom) <= REST_TOLERANCE]
        for j in under:
            held[j] += 1
        if not under and abs(bottom + h / 2) > REST_TOLERANCE:
            warnings.append("slot %d stands on neither the floor nor a rack of %s" %
                            (i + 1, s["compartment"]))
    for i, r in enumerate(racks):
        if not held[i]:
            warnings.append("rack %d holds nothing" % (i + 1))
    for i, j in itertools.combinations(range(len(slots)), 2):
        r = reach(boxes[i], boxes[j])
        if abs(r) < MARGIN and slots[i]["kind"] != slots[j]["kind"]:
            warnings.append("slots %d and %d come within %.3f of touching" % (i + 1, j + 1, abs(r)))
        if slots[i]["kind"] != slots[j]["kind"] and overlaps(boxes[i], boxes[j]):
            conflicts[i].add(j)
            conflicts[j].add(i)
    print("%s (%s): %d slots, %d conflicting pairs, %d racks" %
          (name, level.get("name", ""), len(slots), sum(map(len, conflicts)) // 2, len(racks)))
    for kind in KINDS:
        mine = [s for s in slots if s["kind"] == kind]
        where = sorted({s["compartment"] for s in mine}, key=list(SHELVES).index)
        print("  %-12s %2d slots in %s" % (kind, len(mine), ", ".join(where)))
    used = sorted({s["compartment"] for s in slots}, key=list(SHELVES).index)
    print("  compartments used: %d" % len(used))
    g = greedy(slots, conflicts)
    gc = [sum(slots[i]["kind"] == k for i in g) for k in KINDS]
    best = best_points(slots, conflicts)
    print("  best: accuracy %d (%d points before the cap)" % (min(100, best), best))
    print("  careless: accuracy %d, counts %s" % (accuracy(gc), gc))
    for w in warnings:
        print("  warning: " + w)
    return min(100, best) == 100 and accuracy(gc) < 100 and not warnings


def main():
    if sys.argv[1:] == ["--check"]:
        ok = all([check(i) for i in range(3)])
        sys.exit(0 if ok else 1)
    os.makedirs(OUT, exist_ok=True)
    for i, layout in enumerate(LAYOUTS):
        write_layout(i, build(layout))
    for i in range(len(LAYOUTS)):
        check(i)


if __name__ == "__main__":
    main()
