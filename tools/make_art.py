#!/usr/bin/env python3
"""Draws the game's art into assets/art/<name>.svg.

Flat casual pictures: bold outlines, two or three tones per part, nothing thinner than a couple
of pixels at the size the scenes show them. The window rasterises them with nanosvg (SDL2_image),
so only what nanosvg reads is used: path, rect, circle, ellipse, line, polyline, polygon, linear
and radial gradients, presentation attributes. No text, filters, masks, clip paths, <use>, CSS
blocks or external references. Each viewBox has the aspect of the rectangle the scenes stretch
the picture to (the slot sizes of the level files, the UI rectangles of the scene builders).

Run it from anywhere: python3 tools/make_art.py [--facts PATH] (standard library only, same
bytes every run). Which kinds there are, their pictures' names and the fridge looks' colours come
from the game's facts, which the build writes (default build/debug/game_facts.json): build the
game first.
"""

import json
import math
import os
import sys

import facts_file
from facts_file import DEFAULT_FACTS

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "art")


def read_facts(argv):
    """The game's facts from --facts PATH or the default; a missing file ends the tool."""
    path = DEFAULT_FACTS
    if argv[:1] == ["--facts"] and len(argv) == 2:
        path = argv[1]
    elif argv:
        sys.exit("usage: make_art.py [--facts PATH]")
    return facts_file.read_facts("make_art", path)


def art_name(resource):
    """The file name (without .svg) of an art resource ("art/coke" -> "coke")."""
    return resource.rsplit("/", 1)[-1]

OUTLINE = "#3b2f2f"  # the dark brown every outline uses


# ---- small SVG helpers ----


def num(v):
    """A coordinate with at most two decimals and no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{num(v) if isinstance(v, float) else v}"')
    return " ".join(out)


def rect(x, y, w, h, rx=0, **kw):
    return f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"' + (
        f' rx="{num(rx)}"' if rx else "") + f" {attrs(**kw)}/>"


def circle(cx, cy, r, **kw):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" {attrs(**kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}" {attrs(**kw)}/>'


def polygon(points, **kw):
    pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return f'<polygon points="{pts}" {attrs(**kw)}/>'


def polyline(points, **kw):
    pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return f'<polyline points="{pts}" {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def vgrad(gid, stops, x2=0, y2=1):
    """A linear gradient from top to bottom (or along (x2, y2)) with (offset, colour) stops."""
    s = "".join(f'<stop offset="{num(o)}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{num(x2)}" y2="{num(y2)}">{s}</linearGradient>'


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(
        f'<stop offset="{num(o)}" stop-color="{c}" stop-opacity="{num(a)}"/>' for o, c, a in stops)
    return (f'<radialGradient id="{gid}" cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" '
            f'fx="{num(cx)}" fy="{num(cy)}">{s}</radialGradient>')


def svg(w, h, body, defs=()):
    d = f"<defs>{''.join(defs)}</defs>" if defs else ""
    inner = "\n  ".join(body)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(w)}" height="{num(h)}" '
            f'viewBox="0 0 {num(w)} {num(h)}">\n  {d}{inner}\n</svg>\n')


def rounded_path(x, y, w, h, r):
    """A rounded rectangle as a path (for silhouettes that are also dashed outlines)."""
    return (f"M{num(x + r)},{num(y)} H{num(x + w - r)} Q{num(x + w)},{num(y)} {num(x + w)},{num(y + r)} "
            f"V{num(y + h - r)} Q{num(x + w)},{num(y + h)} {num(x + w - r)},{num(y + h)} "
            f"H{num(x + r)} Q{num(x)},{num(y + h)} {num(x)},{num(y + h - r)} "
            f"V{num(y + r)} Q{num(x)},{num(y)} {num(x + r)},{num(y)} Z")


def mix(a, b, t):
    """Colour a blended towards b by t (both #rrggbb)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


# ---- the items ----
# Each item is (width, height, silhouette, picture): the silhouette is a path of its outline,
# which the ghost draws dashed; the picture is the full drawing. Sizes keep the aspect of the
# kind's slot (the slot sizes of the game's kind table; main checks it).


def can_silhouette(w, h, m):
    """A drink can: straight body, narrower neck and foot."""
    return (f"M{num(m + 6)},{num(8)} H{num(w - m - 6)} L{num(w - m)},{num(18)} V{num(h - 14)} "
            f"L{num(w - m - 5)},{num(h - 5)} H{num(m + 5)} L{num(m)},{num(h - 14)} V{num(18)} Z")


# The silver of a can's lid and foot.
CAN_METAL = vgrad("metal", [(0, "#8d939b"), (0.4, "#eef1f4"), (1, "#8d939b")], 1, 0)


def can_ends(w, h, m):
    """The silver lid and foot of a can `w` wide and `h` tall, `m` in from each side."""
    return [
        path(f"M{m + 6},8 H{w - m - 6} L{w - m},18 H{m} Z", fill="url(#metal)", stroke=OUTLINE,
             stroke_width=4, stroke_linejoin="round"),
        path(f"M{m},{h - 14} H{w - m} L{w - m - 5},{h - 5} H{m + 5} Z", fill="url(#metal)",
             stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"),
    ]


def coke():
    w, h, m = 90, 140, 8
    sil = can_silhouette(w, h, m)
    defs = [vgrad("body", [(0, "#b3121c"), (0.35, "#ec2b32"), (0.6, "#e0242b"), (1, "#9c0f17")],
                  1, 0),
            CAN_METAL]
    body = [
        path(sil, fill="url(#body)", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        *can_ends(w, h, m),
        # the white wave across the label
        path(f"M{m + 2},74 C30,52 52,98 {w - m - 2},64 V80 C52,112 30,68 {m + 2},90 Z",
             fill="#ffffff"),
        # a shine down the left side
        rect(m + 8, 24, 7, 96, rx=3.5, fill="#ffffff", opacity=0.35),
    ]
    return w, h, sil, svg(w, h, body, defs)


def energydrink():
    w, h, m = 80, 144, 11
    sil = can_silhouette(w, h, m)
    defs = [vgrad("body", [(0, "#10151d"), (0.4, "#33404f"), (0.65, "#222b36"), (1, "#0b0f14")],
                  1, 0),
            CAN_METAL]
    bolt = [(46, 34), (24, 80), (38, 80), (30, 116), (58, 64), (43, 64), (52, 34)]
    body = [
        path(sil, fill="url(#body)", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        *can_ends(w, h, m),
        # the green bolt with a darker edge
        polygon(bolt, fill="#5cf03c", stroke="#1d7a12", stroke_width=3, stroke_linejoin="round"),
        rect(m + 6, 24, 6, 100, rx=3, fill="#ffffff", opacity=0.25),
    ]
    return w, h, sil, svg(w, h, body, defs)


def icecream():
    w, h = 120, 100
    # A paper tub with a round scoop and a cherry on top.
    scoop = ("M24,56 C14,56 12,40 24,36 C24,16 46,8 60,14 C74,8 96,16 96,36 "
             "C108,40 106,56 96,56 Z")
    tub = "M18,54 H102 L92,95 H28 Z"
    sil = ("M18,54 L28,95 H92 L102,54 H98 C108,48 106,38 96,36 C96,16 74,8 60,14 "
           "C46,8 24,16 24,36 C14,38 12,48 22,54 Z")
    defs = [vgrad("scoop", [(0, "#ffd1dc"), (1, "#f48fb1")]),
            vgrad("tub", [(0, "#5fb8f0"), (1, "#2f86c8")], 1, 0)]
    stripes = []
    for top in (27, 43.5, 60, 76.5, 93):  # stripes that follow the tub's taper
        bottom = 60 + (top - 60) * 64 / 84
        stripes.append(polygon([(top - 4, 54), (top + 4, 54), (bottom + 3, 95), (bottom - 3, 95)],
                               fill="#ffffff", opacity=0.85))
    body = [
        path(scoop, fill="url(#scoop)", stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round"),
        # drips of the scoop over the rim
        path("M34,54 C34,64 42,64 42,54 Z M70,54 C70,66 80,66 80,54 Z", fill="#f48fb1",
             stroke=OUTLINE, stroke_width=3),
        ellipse(46, 28, 9, 5, fill="#ffffff", opacity=0.6),
        circle(62, 10, 7, fill="#e0212e", stroke=OUTLINE, stroke_width=3),
        path("M64,4 C66,0 72,-1 76,1", fill="none", stroke=OUTLINE, stroke_width=2.5,
             stroke_linecap="round"),
        path(tub, fill="url(#tub)", stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round"),
        *stripes,
        path(tub, fill="none", stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round"),
        rect(14, 50, 92, 10, rx=4, fill="#e8f4fc", stroke=OUTLINE, stroke_width=4),
    ]
    return w, h, sil, svg(w, h, body, defs)


def sandwich():
    w, h = 150, 90
    # A triangle half, standing on its long side; the cut face shows the layers.
    apex, left, right = (75, 6), (8, 84), (142, 84)

    def at(y):
        """The inner edges of the triangle at height y."""
        t = (y - apex[1]) / (left[1] - apex[1])
        return apex[0] + (left[0] - apex[0]) * t, apex[0] + (right[0] - apex[0]) * t

    def band(y0, y1, inset, **kw):
        a0, b0 = at(y0)
        a1, b1 = at(y1)
        return polygon([(a0 + inset, y0), (b0 - inset, y0), (b1 - inset, y1), (a1 + inset, y1)],
                       **kw)

    sil = f"M{apex[0]},{apex[1] - 2} L{right[0] + 2},{right[1]} H{left[0] - 2} Z"
    tri = [apex, right, left]
    # lettuce as a wavy band
    ly = 50
    la, lb = at(ly)
    waves = [(la + 2, ly)]
    n = 8
    for i in range(n + 1):
        x = la + 2 + (lb - la - 4) * i / n
        waves.append((x, ly - 5 if i % 2 else ly + 1))
    waves += [(lb - 2, ly), (at(ly + 8)[1] - 4, ly + 8), (at(ly + 8)[0] + 4, ly + 8)]
    body = [
        polygon(tri, fill="#c98a3c", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        # the white bread inside the crust
        polygon([(75, 18), (128, 78), (22, 78)], fill="#fff3d6"),
        band(36, 46, 3, fill="#ffcf3a"),  # cheese
        polygon(waves, fill="#6cc644", stroke="#3d8a22", stroke_width=2, stroke_linejoin="round"),
        band(58, 67, 2, fill="#f28b8b"),  # ham
        polygon(tri, fill="none", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        line(40, 84, 110, 84, stroke="#a86a25", stroke_width=1),
        # toast marks on the crust
        circle(52, 72, 1.8, fill="#e8c89a"), circle(96, 72, 1.8, fill="#e8c89a"),
    ]
    return w, h, sil, svg(w, h, body)


def strawbery():
    w, h = 110, 90
    # A plump berry lying a little on its side, leaves at the top left.
    berry = ("M20,30 C34,14 80,12 98,30 C108,42 96,60 78,72 C66,80 56,88 48,86 "
             "C34,84 18,66 12,50 C8,40 12,34 20,30 Z")
    defs = [rgrad("red", [(0, "#ff6b6b", 1), (0.7, "#e3232f", 1), (1, "#b3121c", 1)], 0.4, 0.35,
                  0.65)]
    seeds = []
    for x, y in [(30, 40), (46, 36), (62, 34), (80, 36), (38, 54), (54, 50), (70, 48), (86, 46),
                 (46, 68), (62, 64), (76, 58), (56, 78), (26, 52)]:
        seeds.append(ellipse(x, y, 2.2, 3.2, fill="#ffe066", stroke="#b38600", stroke_width=0.8))
    leaves = [(36, 26), (26, 10), (46, 20), (54, 4), (62, 20), (82, 10), (74, 26), (56, 30)]
    # the outline: the berry with a low crown of leaves (no sharp turns, which a dashed
    # stroke would spike at)
    sil = ("M20,30 C24,22 32,16 40,18 C44,10 50,6 54,6 C58,6 64,10 68,18 C78,16 92,20 98,30 "
           "C108,42 96,60 78,72 C66,80 56,88 48,86 C34,84 18,66 12,50 C8,40 12,34 20,30 Z")
    body = [
        path(berry, fill="url(#red)", stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round"),
        *seeds,
        polygon(leaves, fill="#4caf50", stroke="#2e6b1f", stroke_width=3, stroke_linejoin="round"),
        line(54, 8, 56, 0, stroke="#2e6b1f", stroke_width=4, stroke_linecap="round"),
        ellipse(36, 42, 8, 4, fill="#ffffff", opacity=0.45),
    ]
    return w, h, sil, svg(w, h, body, defs)


def cococream():
    w, h = 100, 110
    jar = rounded_path(12, 30, 76, 76, 14)
    sil = ("M18,6 H82 Q86,6 86,10 V28 Q88,30 88,44 V92 Q88,106 74,106 H26 Q12,106 12,92 "
           "V44 Q12,30 14,28 V10 Q14,6 18,6 Z")
    defs = [vgrad("glass", [(0, "#ffffff"), (0.5, "#f4f1ea"), (1, "#d9d3c6")], 1, 0),
            vgrad("lid", [(0, "#a0673a"), (1, "#6b3f1f")])]
    body = [
        path(jar, fill="url(#glass)", stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round"),
        rect(14, 6, 72, 24, rx=5, fill="url(#lid)", stroke=OUTLINE, stroke_width=4.5),
        line(22, 14, 78, 14, stroke="#c48a55", stroke_width=2.5),
        line(22, 21, 78, 21, stroke="#c48a55", stroke_width=2.5),
        # the label band with a half coconut
        rect(12, 48, 76, 40, fill="#7fc8a9", stroke=OUTLINE, stroke_width=3.5),
        path("M32,72 A18,18 0 0 1 68,72 Z", fill="#6b3f1f", stroke=OUTLINE, stroke_width=3,
             stroke_linejoin="round"),
        path("M37,72 A13,13 0 0 1 63,72 Z", fill="#ffffff"),
        line(30, 72, 70, 72, stroke=OUTLINE, stroke_width=3, stroke_linecap="round"),
        circle(44, 58, 1.8, fill=OUTLINE), circle(50, 56, 1.8, fill=OUTLINE),
        circle(56, 58, 1.8, fill=OUTLINE),
        rect(18, 36, 6, 60, rx=3, fill="#ffffff", opacity=0.7),
    ]
    return w, h, sil, svg(w, h, body, defs)


# Per kind tag: its drawing and the colour of its ghost outline.
ITEMS = {
    "coke": (coke, "#c8202a"),
    "energydrink": (energydrink, "#2a8f1e"),
    "icecream": (icecream, "#d45a8a"),
    "sandwich": (sandwich, "#b3762a"),
    "strawbery": (strawbery, "#d0283a"),
    "cococream": (cococream, "#7a4a26"),
}


def ghost(w, h, sil, colour):
    """The free place of a kind: its silhouette faintly filled, with a dashed outline in a deep
    shade of the kind's colour, solid, so it stands out at least 3:1 from the pale cabinet wall
    of every fridge look (tests/sdl/art_files_test.cpp measures it)."""
    return svg(w, h, [
        path(sil, fill="#ffffff", fill_opacity=0.3, stroke="none"),
        path(sil, fill=colour, fill_opacity=0.16, stroke=mix(colour, "#000000", 0.4),
             stroke_width=6, stroke_dasharray="10 6", stroke_linejoin="round",
             stroke_linecap="round"),
    ])


# ---- the fridge ----
# World layout of the play scene: the back is 8 x 9.6 units (x -4..4, y -3.2..6.4), drawn at 50
# viewBox units a world unit. Shelves stand in the gaps between the compartment rows.



def fridge_back(colour):
    w, h = 400, 480
    wall = mix(colour, "#ffffff", 0.82)
    shade = mix(colour, "#000000", 0.28)
    defs = [vgrad("wall", [(0, mix(wall, "#ffffff", 0.5)), (1, mix(wall, "#9aa4ad", 0.25))]),
            vgrad("body", [(0, mix(colour, "#ffffff", 0.15)), (1, mix(colour, "#000000", 0.15))],
                  1, 0)]
    body = [
        rect(0, 0, w, h, rx=28, fill="url(#body)", stroke=shade, stroke_width=4),
        rect(10, 12, 380, 444, rx=10, fill="url(#wall)", stroke=shade, stroke_width=3),
        # the lamp at the top of the cabinet
        rect(170, 16, 60, 7, rx=3.5, fill="#fff8c4", stroke=shade, stroke_width=1.5),
    ]
    # two glass shelves (world y 2.95..3.2 and 0..0.25) with their front edges
    for y in (160, 307.5):
        body.append(rect(10, y, 380, 12.5, fill="#e6f6ff", opacity=0.9))
        body.append(line(10, y + 12.5, 390, y + 12.5, stroke=shade, stroke_width=3))
        body.append(line(14, y + 3, 386, y + 3, stroke="#ffffff", stroke_width=2))
    # dividers between the compartments of each row
    for x, y0, y1 in [(200, 25, 160), (140, 172.5, 307.5), (260, 172.5, 307.5),
                      (140, 320, 455), (260, 320, 455)]:
        body.append(line(x, y0, x, y1, stroke=mix(wall, "#000000", 0.12), stroke_width=4))
    return svg(w, h, body, defs)


def fridge_fill():
    """The fridge the accuracy panel fills from the bottom: a whole fridge icon."""
    w, h = 300, 420
    defs = [vgrad("f", [(0, "#9ee6ff"), (1, "#3aa7e0")], 1, 0)]
    body = [
        rect(20, 10, 260, 400, rx=30, fill="url(#f)", stroke=OUTLINE, stroke_width=8),
        line(20, 150, 280, 150, stroke=OUTLINE, stroke_width=8),
        rect(236, 50, 16, 70, rx=8, fill="#ffffff", stroke=OUTLINE, stroke_width=5),
        rect(236, 190, 16, 110, rx=8, fill="#ffffff", stroke=OUTLINE, stroke_width=5),
        rect(44, 30, 14, 360, rx=7, fill="#ffffff", opacity=0.45),
    ]
    return svg(w, h, body, defs)


def door1():
    w, h = 400, 480
    defs = [vgrad("door", [(0, "#ffffff"), (0.55, "#eef3f7"), (1, "#cfd9e2")], 1, 1),
            vgrad("handle", [(0, "#9aa3ad"), (0.5, "#f2f5f8"), (1, "#8a939d")], 1, 0)]
    body = [
        rect(2, 2, 396, 476, rx=26, fill="url(#door)", stroke="#8b98a5", stroke_width=4),
        rect(14, 14, 372, 452, rx=18, fill="none", stroke="#ffffff", stroke_width=3, opacity=0.8),
        # a gloss band across the door
        polygon([(40, 14), (110, 14), (40, 120)], fill="#ffffff", opacity=0.55),
        polygon([(130, 14), (160, 14), (40, 196), (40, 150)], fill="#ffffff", opacity=0.35),
        # the long handle near the right edge
        rect(346, 150, 20, 180, rx=10, fill="url(#handle)", stroke="#6d7884", stroke_width=3),
        # a snowflake badge
        *snowflake(80, 420, 22, "#6fb6e6"),
    ]
    return svg(w, h, body, defs)


def snowflake(cx, cy, r, colour):
    out = []
    for i in range(3):
        a = math.pi / 3 * i
        dx, dy = math.cos(a) * r, math.sin(a) * r
        out.append(line(cx - dx, cy - dy, cx + dx, cy + dy, stroke=colour, stroke_width=4,
                        stroke_linecap="round"))
    out.append(circle(cx, cy, 4, fill=colour))
    return out


def door2():
    w, h = 760, 40
    defs = [vgrad("flap", [(0, "#dbe6ee"), (1, "#9fb2c2")])]
    body = [
        rect(2, 2, 756, 36, rx=12, fill="url(#flap)", stroke="#6d8294", stroke_width=3),
        rect(300, 12, 160, 12, rx=6, fill="#6d8294"),
        rect(304, 14, 152, 5, rx=2.5, fill="#ffffff", opacity=0.6),
    ]
    return svg(w, h, body, defs)


def cover(w, h):
    """A frosted cover over one compartment, with a pull tab at the bottom."""
    defs = [vgrad("frost", [(0, "#f4fbff"), (1, "#c6e3f2")])]
    body = [
        rect(3, 3, w - 6, h - 6, rx=14, fill="url(#frost)", stroke="#7fa8c2", stroke_width=4,
             opacity=0.97),
        polygon([(18, 12), (60, 12), (18, 80)], fill="#ffffff", opacity=0.7),
        polygon([(76, 12), (96, 12), (18, 130), (18, 110)], fill="#ffffff", opacity=0.5),
        rect(w / 2 - 30, h - 26, 60, 12, rx=6, fill="#7fa8c2"),
    ]
    return svg(w, h, body, defs)


def rack(w):
    """A glass rack across a compartment, w x 0.1 units drawn 100 to the unit: the slots of the
    level files stand on its top edge, so the glass hangs below it, the front edge at the bottom."""
    w, h = w * 100, 10
    shade = "#6f8797"
    body = [
        rect(0, 0, w, h, rx=2, fill="#e6f6ff", opacity=0.9),
        line(0, h - 1.5, w, h - 1.5, stroke=shade, stroke_width=3),
        line(4, 2, w - 4, 2, stroke="#ffffff", stroke_width=2),
    ]
    return svg(w, h, body)


def basket():
    """A wicker basket, 1.2 x 0.8 units; its stock stands in front of it."""
    w, h = 150, 100
    defs = [vgrad("wicker", [(0, "#f0c77f"), (1, "#c98f45")])]
    body = [
        path("M8,28 H142 L128,96 H22 Z", fill="url(#wicker)", stroke=OUTLINE, stroke_width=5,
             stroke_linejoin="round"),
    ]
    for y in (44, 60, 76):
        t = (y - 28) / 68
        body.append(line(8 + 14 * t + 3, y, 142 - 14 * t - 3, y, stroke="#a86f2e", stroke_width=3))
    for i in range(1, 8):
        x = 8 + 134 * i / 8
        xb = 22 + 106 * i / 8
        body.append(line(x, 30, xb, 94, stroke="#a86f2e", stroke_width=2.5))
    body += [
        # the handle arch behind the rim and the rim itself
        path("M30,28 C30,-2 120,-2 120,28", fill="none", stroke=OUTLINE, stroke_width=10,
             stroke_linecap="round"),
        path("M30,28 C30,-2 120,-2 120,28", fill="none", stroke="#e2ad62", stroke_width=5,
             stroke_linecap="round"),
        rect(4, 22, 142, 13, rx=6.5, fill="#e2ad62", stroke=OUTLINE, stroke_width=4.5),
    ]
    return svg(w, h, body, defs)


def magnet():
    """The pan object: a horseshoe magnet hanging from its trolley on the rail."""
    w, h = 90, 50
    body = [
        rect(22, 0, 46, 12, rx=4, fill="#6d7884", stroke=OUTLINE, stroke_width=3),
        circle(30, 6, 3, fill="#d7dde3"), circle(60, 6, 3, fill="#d7dde3"),
        path("M16,12 H74 V36 H58 V26 C58,20 32,20 32,26 V36 H16 Z", fill="#e53935",
             stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"),
        rect(16, 36, 16, 11, fill="#dfe4e8", stroke=OUTLINE, stroke_width=3.5),
        rect(58, 36, 16, 11, fill="#dfe4e8", stroke=OUTLINE, stroke_width=3.5),
        rect(20, 15, 50, 4, rx=2, fill="#ffffff", opacity=0.45),
    ]
    return svg(w, h, body)


def rail():
    """The bar the magnet runs along: 9.2 x 0.3 units."""
    w, h = 920, 30
    defs = [vgrad("bar", [(0, "#c3ccd4"), (0.5, "#8a96a1"), (1, "#5e6a75")])]
    body = [rect(1.5, 4, 917, 22, rx=11, fill="url(#bar)", stroke="#414b54", stroke_width=3)]
    for x in range(40, 900, 120):
        body.append(circle(x, 15, 4, fill="#d7dde3", stroke="#414b54", stroke_width=1.5))
    return svg(w, h, body, defs)


def rail_stop():
    w, h = 20, 60
    return svg(w, h, [rect(2, 2, 16, 56, rx=5, fill="#5e6a75", stroke="#2f363d", stroke_width=3),
                      rect(6, 6, 4, 48, rx=2, fill="#ffffff", opacity=0.35)])


# ---- UI ----


def coin():
    w = h = 64
    defs = [rgrad("gold", [(0, "#fff3a6", 1), (0.6, "#ffcd2e", 1), (1, "#e0a000", 1)], 0.4, 0.35,
                  0.7)]
    star = []
    for i in range(10):
        a = -math.pi / 2 + math.pi / 5 * i
        r = 15 if i % 2 == 0 else 6.5
        star.append((32 + math.cos(a) * r, 33 + math.sin(a) * r))
    body = [
        circle(32, 32, 29, fill="url(#gold)", stroke="#9a6a00", stroke_width=4),
        circle(32, 32, 21, fill="none", stroke="#d99a00", stroke_width=3),
        polygon(star, fill="#fff1a0", stroke="#b07c00", stroke_width=2.5, stroke_linejoin="round"),
        ellipse(22, 18, 7, 4, fill="#ffffff", opacity=0.6),
    ]
    return svg(w, h, body, defs)


def round_button(colour, glyph):
    """A round icon button: a disc with a lighter top and a white glyph."""
    w = h = 96
    defs = [vgrad("disc", [(0, mix(colour, "#ffffff", 0.3)), (1, mix(colour, "#000000", 0.15))])]
    body = [circle(48, 50, 43, fill=mix(colour, "#000000", 0.35)),
            circle(48, 46, 43, fill="url(#disc)", stroke=mix(colour, "#000000", 0.35),
                   stroke_width=3),
            ellipse(48, 22, 26, 10, fill="#ffffff", opacity=0.3)]
    return svg(w, h, body + glyph, defs)


WHITE = dict(fill="#ffffff")
GLYPH_STROKE = dict(fill="none", stroke="#ffffff", stroke_width=8, stroke_linecap="round",
                    stroke_linejoin="round")


def speaker():
    return [polygon([(22, 38), (34, 38), (50, 24), (50, 68), (34, 54), (22, 54)], **WHITE,
                    stroke="#ffffff", stroke_width=3, stroke_linejoin="round")]


def note():
    return [ellipse(34, 64, 10, 8, **WHITE), ellipse(62, 58, 10, 8, **WHITE),
            polygon([(40, 64), (40, 26), (72, 20), (72, 58), (66, 58), (66, 30), (46, 34),
                     (46, 64)], **WHITE)]


def slash():
    return [line(22, 72, 74, 20, stroke="#d83a3a", stroke_width=13, stroke_linecap="round"),
            line(22, 72, 74, 20, stroke="#ffffff", stroke_width=6, stroke_linecap="round")]


def gear(cx=48, cy=46, r_out=30, r_in=22, teeth=8, colour="#ffffff"):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return [polygon(pts, fill=colour, stroke=colour, stroke_width=2, stroke_linejoin="round"),
            circle(cx, cy, 9, fill="#5b6b7a")]


def lock_icon(cx, cy, s):
    """A gold padlock centred at (cx, cy), s its body width."""
    return [
        path(f"M{num(cx - s * 0.3)},{num(cy)} V{num(cy - s * 0.25)} "
             f"A{num(s * 0.3)},{num(s * 0.3)} 0 0 1 {num(cx + s * 0.3)},{num(cy - s * 0.25)} "
             f"V{num(cy)}", fill="none", stroke="#8a94a0", stroke_width=s * 0.13),
        rect(cx - s / 2, cy - s * 0.05, s, s * 0.75, rx=s * 0.12, fill="#ffc52e",
             stroke="#9a6a00", stroke_width=s * 0.07),
        circle(cx, cy + s * 0.26, s * 0.09, fill="#6b4a00"),
        rect(cx - s * 0.035, cy + s * 0.3, s * 0.07, s * 0.18, fill="#6b4a00"),
    ]


def lock():
    """Over a locked level's tile: the tile dimmed (its padlock is a badge of its own)."""
    w = h = 110
    return svg(w, h, [rect(3, 3, 104, 104, rx=18, fill="#1d2430", opacity=0.45)])


def lock_badge():
    """The padlock on a dark disc, in the lower right corner of a locked level's tile, below
    the level's number."""
    w = h = 40
    return svg(w, h, [circle(20, 20, 19, fill="#1d2430", opacity=0.7)] + lock_icon(20, 21, 24))


def level_tile():
    w = h = 110
    defs = [vgrad("tile", [(0, "#ffe082"), (1, "#ffb300")])]
    return svg(w, h, [rect(3, 7, 104, 100, rx=18, fill="#c17900"),
                      rect(3, 3, 104, 98, rx=18, fill="url(#tile)", stroke="#c17900",
                           stroke_width=4),
                      rect(14, 10, 82, 14, rx=7, fill="#ffffff", opacity=0.45)], defs)


def hand():
    """The tutorial hand pointing up with its index finger; the tip is at the top middle."""
    w = h = 96
    palm = ("M40,8 C40,2 52,2 52,8 V40 C52,36 62,34 64,40 C64,36 74,35 76,42 "
            "C77,38 86,38 87,45 V64 C87,80 78,92 62,92 H52 C42,92 36,86 30,78 L14,58 "
            "C10,52 17,46 23,50 L40,62 Z")
    return svg(w, h, [
        path(palm, fill="#ffe0c4", stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        line(52, 40, 52, 56, stroke=OUTLINE, stroke_width=3.5, stroke_linecap="round"),
        line(64, 42, 64, 58, stroke=OUTLINE, stroke_width=3.5, stroke_linecap="round"),
        line(76, 44, 76, 60, stroke=OUTLINE, stroke_width=3.5, stroke_linecap="round"),
        rect(43, 12, 5, 26, rx=2.5, fill="#ffffff", opacity=0.6),
        rect(50, 82, 30, 10, rx=4, fill="#4f9be8", stroke=OUTLINE, stroke_width=3),
    ])


def fridge_outline():
    """Over the accuracy panel's fridge: its outline, so the part not filled yet shows too."""
    w, h = 300, 420
    pale = dict(stroke="#ffffff", stroke_opacity=0.55, fill="none")
    return svg(w, h, [
        rect(20, 10, 260, 400, rx=30, stroke_width=8, **pale),
        line(20, 150, 280, 150, stroke_width=8, **pale),
        rect(236, 50, 16, 70, rx=8, stroke_width=5, **pale),
        rect(236, 190, 16, 110, rx=8, stroke_width=5, **pale),
    ])


def pill(w, h, colour, glyph=()):
    """A rounded button with a darker lip under it."""
    r = h / 2 - 2
    defs = [vgrad("face", [(0, mix(colour, "#ffffff", 0.35)), (1, colour)])]
    dark = mix(colour, "#000000", 0.3)
    return svg(w, h, [
        rect(2, 6, w - 4, h - 8, rx=r, fill=dark),
        rect(2, 2, w - 4, h - 8, rx=r, fill="url(#face)", stroke=dark, stroke_width=3),
        rect(r * 0.7, 7, w - r * 1.4, (h - 8) * 0.22, rx=(h - 8) * 0.11, fill="#ffffff",
             opacity=0.4),
        *glyph,
    ], defs)


def card(w, h, face="#fff6e0", edge="#e0a84a", header="#ffcf5c"):
    """A rounded panel card with a coloured header band."""
    r = min(w, h) * 0.08
    return svg(w, h, [
        rect(4, 10, w - 8, h - 12, rx=r, fill="#000000", opacity=0.25),
        rect(4, 4, w - 8, h - 12, rx=r, fill=face, stroke=edge, stroke_width=6),
        path(f"M{num(4 + r)},4 H{num(w - 4 - r)} Q{num(w - 4)},4 {num(w - 4)},{num(4 + r)} "
             f"V{num(h * 0.16)} H4 V{num(4 + r)} Q4,4 {num(4 + r)},4 Z", fill=header,
             stroke=edge, stroke_width=6, stroke_linejoin="round"),
        rect(w * 0.08, h * 0.16 + 10, w * 0.84, 4, rx=2, fill=edge, opacity=0.35),
    ])


def backdrop(w, h):
    """Behind a reward panel: the screen dimmed with soft rays from the middle."""
    cx, cy = w / 2, h / 2
    rays = []
    for i in range(12):
        a0 = 2 * math.pi * i / 12
        a1 = a0 + math.pi / 18
        far = max(w, h)
        rays.append(polygon([(cx, cy), (cx + math.cos(a0) * far, cy + math.sin(a0) * far),
                             (cx + math.cos(a1) * far, cy + math.sin(a1) * far)],
                            fill="#ffe082", opacity=0.08))
    glow = [circle(cx, cy, max(w, h) * f, fill="#ffd54f", opacity=0.06) for f in (0.5, 0.36, 0.24)]
    return svg(w, h, [rect(0, 0, w, h, fill="#0b1220", opacity=0.66)] + rays + glow)


def ad_card():
    """The desktop stand-in for a shown advertisement: a video card with a close corner."""
    w, h = 300, 400
    return svg(w, h, [
        rect(6, 12, 288, 384, rx=24, fill="#000000", opacity=0.3),
        rect(6, 6, 288, 384, rx=24, fill="#26323f", stroke="#a9b8c6", stroke_width=5),
        rect(26, 60, 248, 180, rx=12, fill="#3c4d60"),
        circle(150, 150, 46, fill="#ffffff", opacity=0.9),
        polygon([(136, 124), (136, 176), (178, 150)], fill="#26323f"),
        rect(26, 262, 248, 18, rx=9, fill="#55687c"),
        rect(26, 262, 150, 18, rx=9, fill="#ffc52e"),
        rect(60, 306, 180, 56, rx=28, fill="#43b05c", stroke="#2d7a3e", stroke_width=4),
        polygon([(140, 320), (140, 348), (164, 334)], fill="#ffffff"),
        circle(262, 38, 18, fill="#d84a4a", stroke="#ffffff", stroke_width=3),
        line(255, 31, 269, 45, stroke="#ffffff", stroke_width=4, stroke_linecap="round"),
        line(269, 31, 255, 45, stroke="#ffffff", stroke_width=4, stroke_linecap="round"),
    ])


def close_corner(cx=262, cy=38):
    """The red close mark at the top right of the window's cards."""
    return [
        circle(cx, cy, 18, fill="#d84a4a", stroke="#ffffff", stroke_width=3),
        line(cx - 7, cy - 7, cx + 7, cy + 7, stroke="#ffffff", stroke_width=4,
             stroke_linecap="round"),
        line(cx + 7, cy - 7, cx - 7, cy + 7, stroke="#ffffff", stroke_width=4,
             stroke_linecap="round"),
    ]


def host_card():
    """The desktop stand-in for a host page (privacy notice, other games, the exit question):
    a light card with a header band and a close corner; the window writes the texts on it."""
    w, h = 300, 400
    return svg(w, h, [
        rect(6, 12, 288, 384, rx=24, fill="#000000", opacity=0.3),
        rect(6, 6, 288, 384, rx=24, fill="#f7f9fc", stroke="#7d8fa3", stroke_width=5),
        path("M30,6 H270 Q294,6 294,30 V70 H6 V30 Q6,6 30,6 Z", fill="#5b8def",
             stroke="#7d8fa3", stroke_width=5, stroke_linejoin="round"),
        rect(26, 290, 248, 3, rx=1.5, fill="#7d8fa3", opacity=0.4),
        *close_corner(),
    ])


def video_card():
    """The desktop stand-in for a rewarded video: a dark card with a picture area, an empty
    progress track (the window fills it as the video plays) and a close corner."""
    w, h = 300, 400
    return svg(w, h, [
        rect(6, 12, 288, 384, rx=24, fill="#000000", opacity=0.3),
        rect(6, 6, 288, 384, rx=24, fill="#1f2a36", stroke="#a9b8c6", stroke_width=5),
        rect(26, 70, 248, 170, rx=12, fill="#34465a"),
        circle(150, 155, 44, fill="#ffffff", opacity=0.85),
        polygon([(137, 131), (137, 179), (177, 155)], fill="#1f2a36"),
        rect(26, 262, 248, 18, rx=9, fill="#55687c"),
        *close_corner(),
    ])


def toast():
    """Behind a tip's text: a dark rounded bar."""
    w, h = 600, 110
    return svg(w, h, [
        rect(4, 8, w - 8, h - 10, rx=(h - 10) / 2, fill="#000000", opacity=0.25),
        rect(4, 4, w - 8, h - 10, rx=(h - 10) / 2, fill="#2b3440", opacity=0.92,
             stroke="#8796a8", stroke_width=3),
    ])


def service_tile():
    w = h = 84
    return svg(w, h, [rect(2, 5, 80, 77, rx=16, fill="#9aa8c8"),
                      rect(2, 2, 80, 76, rx=16, fill="#f4f6ff", stroke="#9aa8c8",
                           stroke_width=3)])


def icons():
    x_glyph = [line(32, 30, 64, 62, **GLYPH_STROKE, ), line(64, 30, 32, 62, **GLYPH_STROKE)]
    return {
        "sound_on": round_button("#43b05c", speaker() + [
            path("M58,34 C64,40 64,52 58,58", **GLYPH_STROKE),
            path("M66,26 C78,38 78,54 66,66", fill="none", stroke="#ffffff", stroke_width=6,
                 stroke_linecap="round")]),
        "sound_off": round_button("#9aa3ad", speaker() + slash()),
        "music_on": round_button("#43b05c", note()),
        "music_off": round_button("#9aa3ad", note() + slash()),
        "settings": round_button("#5b8def", gear()),
        "pause": round_button("#5b8def", [rect(32, 28, 11, 36, rx=4, **WHITE),
                                         rect(53, 28, 11, 36, rx=4, **WHITE)]),
        "play": round_button("#43b05c", [polygon([(38, 26), (38, 66), (70, 46)], **WHITE,
                                                 stroke="#ffffff", stroke_width=5,
                                                 stroke_linejoin="round")]),
        "back": round_button("#5b8def", [polyline([(54, 26), (34, 46), (54, 66)], **GLYPH_STROKE),
                                        line(36, 46, 66, 46, **GLYPH_STROKE)]),
        "close": round_button("#e05252", x_glyph),
    }


def pills():
    """Caption buttons: the text is drawn over them by the scene."""
    chevron = [polyline([(74, 26), (90, 40), (106, 26)], fill="none", stroke="#ffffff",
                        stroke_width=7, stroke_linecap="round", stroke_linejoin="round")]
    return {
        "button_yellow": pill(240, 90, "#ffb62e"),
        "button_green": pill(240, 90, "#43b05c"),
        "button_orange": pill(240, 90, "#f57c2b"),
        "button_red": pill(240, 90, "#e05252"),
        "button_small": pill(100, 90, "#ffb62e"),
        # closes the open compartment: a blue button with a chevron pointing down
        "button_close_box": pill(180, 70, "#4a90d9", chevron),
    }


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    facts = read_facts(sys.argv[1:])
    os.makedirs(OUT, exist_ok=True)
    for kind in facts["kinds"]:
        if kind["tag"] not in ITEMS:
            sys.exit("make_art: no drawing for the kind %s" % kind["tag"])
        draw, colour = ITEMS[kind["tag"]]
        w, h, sil, picture = draw()
        sw, sh = kind["slotSize"]
        if abs(w / h - sw / sh) > 1e-4:
            sys.exit("make_art: the %s drawing is %g x %g, its slots %g x %g" %
                     (kind["tag"], w, h, sw, sh))
        write(art_name(kind["art"]), picture)
        write(art_name(kind["ghostArt"]), ghost(w, h, sil, colour))
    # The fridge's body in each look's colour (the level set-up's looks).
    for look in facts["fridgeLooks"]:
        write(art_name(look["art"]), fridge_back(look["color"]))
    write("fridge_fill", fridge_fill())
    write("fridge_outline", fridge_outline())
    write("door1", door1())
    write("door2", door2())
    write("cover", cover(240, 270))
    write("cover_wide", cover(370, 270))
    write("rack", rack(2.3))
    write("rack_wide", rack(3.6))
    write("basket", basket())
    write("magnet", magnet())
    write("rail", rail())
    write("rail_stop", rail_stop())
    write("coin", coin())
    write("lock", lock())
    write("lock_badge", lock_badge())
    write("level_tile", level_tile())
    write("hand", hand())
    for name, text in {**icons(), **pills()}.items():
        write(name, text)
    write("panel", card(640, 560))
    write("panel_wide", card(520, 420))
    write("panel_tall", card(440, 600))
    write("reward_card", card(576, 576, "#fffaf0", "#e89a3c", "#ff9f43"))
    write("reward_card_wide", card(1024, 324, "#fffaf0", "#e89a3c", "#ff9f43"))
    write("reward_backdrop", backdrop(360, 640))
    write("reward_backdrop_wide", backdrop(640, 360))
    write("ad_card", ad_card())
    write("host_card", host_card())
    write("video_card", video_card())
    write("toast", toast())
    write("service_tile", service_tile())


if __name__ == "__main__":
    main()
