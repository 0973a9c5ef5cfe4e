#!/usr/bin/env python3
"""Writes the three play layouts to assets/levels/level1.json .. level3.json, or checks them.

    python3 tools/make_levels.py           # writes the layouts drawn in LAYOUTS below
    python3 tools/make_levels.py --check   # reads the JSON files and reports on each one
    ... --facts PATH                       # the game's facts (default build/debug/game_facts.json)

The JSON files are what the game reads and what designers edit by hand; this tool wrote their
first versions from the row drawings below (running it again overwrites hand edits). The check
reads whatever the files hold now and prints, per layout, the slots of each kind, the
compartments each kind uses, the best accuracy a player can reach and what careless play gets
(every kind in basket order, every slot of it in file order that is still free). It also warns
about slots outside their shelf, about slots whose bottom stands neither on their compartment's
floor nor on one of its racks, about racks nothing stands on, and about two slots whose edges
come within MARGIN of touching, where a small edit would make or break a conflict. Standard
library only; the output is the same on every run.

The kinds, their slot sizes, the shelves, the tolerances and the layout count come from the
game's facts, which the build writes (game_facts.json in the build folder); the conflicts, the
best accuracy and careless play come from the game's own solver, the program game_facts beside
that file. Build the game first.
"""

import itertools
import json
import os
import subprocess
import sys

import facts_file
from facts_file import DEFAULT_FACTS

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "levels")


def read_facts(path):
    """The game's facts as the build wrote them; a missing file ends the tool with a hint."""
    return facts_file.read_facts("make_levels", path)


def parse_args(argv):
    check, facts = False, DEFAULT_FACTS
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--check":
            check = True
        elif a == "--facts" and args:
            facts = args.pop(0)
        else:
            sys.exit("usage: make_levels.py [--check] [--facts PATH]")
    return check, facts


CHECK, FACTS_PATH = parse_args(sys.argv[1:])
FACTS = read_facts(FACTS_PATH)
# The program that wrote the facts: the game's solver.
SOLVER = os.path.join(os.path.dirname(os.path.abspath(FACTS_PATH)), "game_facts")

# Basket order, as in the game's kind table.
KINDS = [k["tag"] for k in FACTS["kinds"]]
# Letters of the row drawings: C coke, D energy drink, I ice cream, S sandwich, B strawbery,
# K coconut cream.
LETTER = {"C": "coke", "D": "energydrink", "I": "icecream", "S": "sandwich", "B": "strawbery",
          "K": "cococream"}
# Slot size (width, height) of each kind, in world units.
SIZE = {k["tag"]: tuple(k["slotSize"]) for k in FACTS["kinds"]}
# Shelves, in the game's compartment order: centre x, y and width, height.
SHELVES = {s["compartment"]: (*s["center"], *s["size"]) for s in FACTS["shelves"]}
LAYOUT_COUNT = FACTS["layoutCount"]
SHELF_TOLERANCE = FACTS["shelfTolerance"]  # how far a slot may reach past its shelf's edge
REST_TOLERANCE = FACTS["restTolerance"]  # how far a slot's bottom may be from what it stands on
MARGIN = 0.03  # closest two slot edges of different kinds may come to touching, either way
GAP = 0.14  # space between neighbouring units of a row
PAIR_STEP = 0.28  # centre distance of the two slots of a pair
CHAIN_OVERLAP = 0.12  # how far neighbouring slots of a chain reach into each other
CLUSTER = [-0.15, 0.15, 0.0]  # x offsets of a cluster's three slots (left, right, middle)
FLOOR = "floor"  # a row's base: its compartment's floor, half its shelf's height below the centre

# A layout: a name and, per compartment, rows from the top (base, drawing). A row's slots stand
# on its base, the height from the shelf's centre their bottoms rest on: FLOOR for the lowest
# row (-1.35 on the shelves, all 2.7 tall), a rack (a thin shelf the play scene draws across the
# compartment) for the others; every base above the floor is one rack of the compartment. Three
# rows stand on the floor and racks at -0.45 and 0.45, two rows on the floor and a rack at 0.0.
# A drawing is units left to right: "C" one slot, "C/B" a pair (two overlapping slots), "C-B-C"
# a chain (each slot overlaps the next), "C+B+K" a cluster (three slots that all overlap).
# Compartments are written in this order, rows top to bottom, slots left to right: that is the
# file order.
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
        floor = -SHELVES[compartment][3] / 2
        for base, drawing in reversed(rows):
            if base != FLOOR:
                racks.append({"compartment": compartment, "height": base})
        for base, drawing in rows:
            base = floor if base == FLOOR else base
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


def reach(a, b):
    """How far the boxes reach into each other (negative: the gap between them)."""
    return min(min(a[2], b[2]) - max(a[0], b[0]), min(a[3], b[3]) - max(a[1], b[1]))


def solve(indices):
    """The game's solver on the layout files: per file its faults, conflicting pairs, best
    accuracy and points before the cap, careless accuracy and counts."""
    files = [os.path.join(OUT, "level%d.json" % (i + 1)) for i in indices]
    if not os.path.exists(SOLVER):
        sys.exit("make_levels: no solver at %s: build the game first "
                 "(cmake --build --preset debug) or pass --facts PATH of a built tree" % SOLVER)
    out = subprocess.run([SOLVER, "--solve", *files], capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


def check(index, solved):
    """Reports on one layout file; `solved` is the solver's verdict on it."""
    name = "level%d.json" % (index + 1)
    with open(os.path.join(OUT, name), encoding="utf-8") as f:
        level = json.load(f)
    slots = level["slots"]
    boxes = [box(s) for s in slots]
    warnings = list(solved["faults"])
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
    print("%s (%s): %d slots, %d conflicting pairs, %d racks" %
          (name, level.get("name", ""), len(slots), solved["conflictingPairs"], len(racks)))
    for kind in KINDS:
        mine = [s for s in slots if s["kind"] == kind]
        where = sorted({s["compartment"] for s in mine}, key=list(SHELVES).index)
        print("  %-12s %2d slots in %s" % (kind, len(mine), ", ".join(where)))
    used = sorted({s["compartment"] for s in slots}, key=list(SHELVES).index)
    print("  compartments used: %d" % len(used))
    print("  best: accuracy %d (%d points before the cap)" %
          (solved["bestAccuracy"], solved["bestPoints"]))
    print("  careless: accuracy %d, counts %s" % (solved["carelessAccuracy"], solved["careless"]))
    for w in warnings:
        print("  warning: " + w)
    full = FACTS["scoring"]["fullMarks"]
    return solved["bestAccuracy"] == full and solved["carelessAccuracy"] < full and not warnings


def check_all():
    indices = range(LAYOUT_COUNT)
    return all([check(i, solved) for i, solved in zip(indices, solve(indices))])


def main():
    if CHECK:
        sys.exit(0 if check_all() else 1)
    if len(LAYOUTS) != LAYOUT_COUNT:
        sys.exit("make_levels: %d layouts drawn, the game reads %d" % (len(LAYOUTS), LAYOUT_COUNT))
    os.makedirs(OUT, exist_ok=True)
    for i, layout in enumerate(LAYOUTS):
        write_layout(i, build(layout))
    check_all()


if __name__ == "__main__":
    main()
