#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sounds/ as 16-bit mono WAV files.

Every clip is made from sine partials, decaying envelopes and seeded noise, so running the tool
again writes the same bytes. Run it from anywhere: python3 tools/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def tone(seconds, freq, amp, decay=0.0, attack=0.002, freq_end=None, partials=((1, 1.0),)):
    """A pitched note: partials of `freq` (gliding to `freq_end`), exponential decay per second."""
    n = int(round(seconds * RATE))
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq if freq_end is None else freq + (freq_end - freq) * (i / max(1, n - 1))
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-decay * t)
        # A short release keeps the note from ending in a click.
        env *= min(1.0, (n - i) / (0.004 * RATE))
        s = 0.0
        for k, (mult, weight) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            s += weight * math.sin(phase[k])
        out.append(amp * env * s)
    return out


def noise(seconds, amp, decay, seed, smooth=0.0):
    """Seeded noise with a decay; `smooth` (0..1) low-passes it for duller thuds."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1, 1)
        last = smooth * last + (1 - smooth) * x
        out.append(amp * math.exp(-decay * t) * last * min(1.0, (n - i) / (0.004 * RATE)))
    return out


def mix(*layers):
    """Sums layers given as (start seconds, samples)."""
    end = max(int(round(start * RATE)) + len(s) for start, s in layers)
    out = [0.0] * end
    for start, s in layers:
        at = int(round(start * RATE))
        for i, v in enumerate(s):
            out[at + i] += v
    return out


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    frames = bytearray()
    for v in samples:
        frames += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print(f"{path}: {len(samples) / RATE:.2f} s")


def coin(freq):
    # A bright metallic ping: inharmonic partials, quick decay.
    return tone(0.28, freq, 0.32, decay=14, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.12)))


def clips():
    yield "Click", mix((0, tone(0.035, 1800, 0.5, decay=120)), (0, noise(0.012, 0.25, 300, 1)))
    yield "button", mix((0, tone(0.06, 660, 0.45, decay=30)), (0.05, tone(0.08, 990, 0.45, decay=30)))
    yield "BoxOpen", mix(
        (0, noise(0.22, 0.35, 12, 2, smooth=0.85)),
        (0, tone(0.22, 180, 0.35, decay=18, freq_end=120)),
        (0.16, tone(0.06, 900, 0.2, decay=60)),
    )
    yield "FridgeOpen", mix(
        (0, noise(0.1, 0.6, 35, 3, smooth=0.6)),  # the seal lets go
        (0, tone(0.1, 90, 0.5, decay=30)),
        (0.08, tone(0.5, 110, 0.12, decay=3, attack=0.08, partials=((1, 1.0), (2, 0.5), (3, 0.2)))),
    )
    yield "FridgeClose", mix(
        (0, tone(0.35, 70, 0.7, decay=14, partials=((1, 1.0), (2.1, 0.3)))),
        (0, noise(0.08, 0.5, 45, 4, smooth=0.7)),
        (0.02, tone(0.03, 1400, 0.15, decay=120)),
    )
    yield "heavy", mix(
        (0, tone(0.2, 120, 0.65, decay=22, freq_end=85)),
        (0, noise(0.1, 0.4, 40, 5, smooth=0.8)),
    )
    # The counter plays the jingle from 1.5 s in; the first 1.5 s are a silent lead.
    notes = [1568, 1976, 2349, 1976, 2349, 3136]
    chimes = [(1.5 + 0.15 * i, coin(f)) for i, f in enumerate(notes)]
    yield "Coins", mix((0, silence(1.5)), *chimes, (0, silence(2.4)))
    # The manager's own source: a gentle loop of eight notes, 0.4 s each.
    melody = [523, 659, 784, 659, 587, 698, 880, 698]
    layers = []
    for i, f in enumerate(melody):
        layers.append((0.4 * i, tone(0.4, f, 0.16, decay=4, attack=0.01, partials=((1, 1.0), (2, 0.25)))))
        layers.append((0.4 * i, tone(0.4, f / 2, 0.1, decay=2, attack=0.02)))
    yield "Theme", mix(*layers)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, samples in clips():
        write(name, samples)


if __name__ == "__main__":
    main()
