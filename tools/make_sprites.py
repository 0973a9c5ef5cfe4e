#!/usr/bin/env python3
"""Draws the age-rating badges into assets/My/Textrues/<age>.png.

Each badge is a coloured disc with a white ring and the age in large pixel digits, written as an
8-bit RGBA PNG with nothing but zlib and struct, so running the tool again writes the same bytes.
Run it from anywhere: python3 tools/make_sprites.py
"""

import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "My", "Textrues")

# The ages the host may report, with the badge colour of each (green to red as the age rises).
BADGES = {
    3: (46, 160, 67),
    8: (52, 120, 200),
    12: (230, 160, 30),
    16: (220, 90, 40),
    18: (200, 40, 40),
}

# Digits on a 3 x 5 grid, one string of three cells per row.
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
    "+": ["...", ".#.", "###", ".#.", "..."],
}

WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def badge(age, colour):
    """The badge's rows of RGBA pixels."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    centre = (SIZE - 1) / 2
    outer, ring = SIZE / 2 - 2, SIZE / 2 - 8
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - centre) ** 2 + (y - centre) ** 2
            if d2 <= ring * ring:
                pixels[y][x] = colour + (255,)
            elif d2 <= outer * outer:
                pixels[y][x] = WHITE
    text = str(age) + "+"
    cell = 9 if len(text) <= 2 else 7
    width = len(text) * 3 * cell + (len(text) - 1) * cell
    left, top = (SIZE - width) // 2, (SIZE - 5 * cell) // 2
    for i, ch in enumerate(text):
        x0 = left + i * 4 * cell
        for row, cells in enumerate(DIGITS[ch]):
            for col, c in enumerate(cells):
                if c != "#":
                    continue
                for y in range(top + row * cell, top + (row + 1) * cell):
                    for x in range(x0 + col * cell, x0 + (col + 1) * cell):
                        pixels[y][x] = WHITE
    return pixels


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for age, colour in BADGES.items():
        path = os.path.join(OUT, "%d.png" % age)
        with open(path, "wb") as f:
            f.write(png(badge(age, colour)))
        print(os.path.relpath(path))


if __name__ == "__main__":
    main()
