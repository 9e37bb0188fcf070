#!/usr/bin/env python3
"""Draws the profile screen's pictures: four site-worker avatars and four crew flags.

Writes Resources/Textures/avatar0..3.png (128x128) and flag0..3.png (192x128), and the
pictures shown before the player chooses: avatar-none.png and flag-none.png. Plain
Python: shapes are tested per pixel with 3x3 samples each, and the PNG writer is the
icon tool's. Run `make icons` after changing it; the outputs are committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icon"))
from make_icon import png  # noqa: E402

SAMPLES = 3

# (background, hard hat, skin, shirt) per avatar
AVATARS = [
    ((79, 163, 224), (242, 178, 51), (241, 194, 160), (230, 110, 40)),
    ((108, 196, 108), (245, 245, 240), (198, 134, 96), (40, 90, 160)),
    ((224, 96, 79), (250, 210, 40), (141, 85, 56), (60, 60, 70)),
    ((150, 120, 200), (230, 90, 40), (225, 172, 130), (40, 140, 90)),
]

# Shown before the player has chosen: a grey worker, and a plain flag.
AVATAR_NONE = ((120, 130, 142), (170, 178, 188), (150, 158, 168), (100, 108, 118))
FLAG_NONE = ("stripes", [(196, 202, 210), (214, 220, 226), (196, 202, 210)])

# Each flag: a background and shapes on it, in 0..1 of its width and height.
FLAGS = [
    ("stripes", [(208, 32, 32), (250, 250, 250), (208, 32, 32)]),
    ("cross", [(32, 64, 192), (250, 250, 250)]),
    ("diagonal", [(32, 160, 64), (240, 208, 32)]),
    ("chevron", [(20, 20, 24), (240, 192, 0)]),
]


def avatar_colour(x, y, palette):
    back, hat, skin, shirt = palette
    if (x - 0.5) ** 2 + (y - 0.5) ** 2 > 0.25:
        return None
    if (x - 0.5) ** 2 / 0.12 + (y - 1.0) ** 2 / 0.09 <= 1:  # shoulders
        return shirt
    if y < 0.42 and (x - 0.5) ** 2 + (y - 0.44) ** 2 <= 0.062 or (0.24 <= x <= 0.76 and 0.38 <= y <= 0.43):  # hat
        return hat
    if (x - 0.5) ** 2 / 0.045 + (y - 0.55) ** 2 / 0.06 <= 1:  # face
        for ex in (0.42, 0.58):
            if (x - ex) ** 2 + (y - 0.53) ** 2 <= 0.0006:
                return (30, 30, 34)
        if abs(y - 0.65) < 0.012 and abs(x - 0.5) < 0.07:
            return (120, 50, 40)
        return skin
    return back


def flag_colour(x, y, flag):
    kind, c = flag
    if kind == "stripes":
        return c[min(2, int(y * 3))]
    if kind == "cross":
        return c[1] if abs(x - 0.38) < 0.08 or abs(y - 0.5) < 0.12 else c[0]
    if kind == "diagonal":
        return c[1] if abs((x - y * 1.5 + 0.25)) < 0.18 else c[0]
    return c[1] if x < 0.45 - abs(y - 0.5) * 0.9 else c[0]


def render(width, height, colour_at):
    rows = []
    for py in range(height):
        row = bytearray([0])
        for px in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / width, (py + (sy + 0.5) / SAMPLES) / height)
                    if c:
                        acc = [acc[0] + c[0], acc[1] + c[1], acc[2] + c[2], acc[3] + 1]
            n = acc[3]
            row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // SAMPLES ** 2) if n else (0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "Resources", "Textures")
    os.makedirs(out, exist_ok=True)
    for i, palette in enumerate(AVATARS):
        with open(os.path.join(out, f"avatar{i}.png"), "wb") as f:
            f.write(png(128, 128, render(128, 128, lambda x, y: avatar_colour(x, y, palette))))
    for i, flag in enumerate(FLAGS):
        with open(os.path.join(out, f"flag{i}.png"), "wb") as f:
            f.write(png(192, 128, render(192, 128, lambda x, y: flag_colour(x, y, flag))))
    with open(os.path.join(out, "avatar-none.png"), "wb") as f:
        f.write(png(128, 128, render(128, 128, lambda x, y: avatar_colour(x, y, AVATAR_NONE))))
    with open(os.path.join(out, "flag-none.png"), "wb") as f:
        f.write(png(192, 128, render(192, 128, lambda x, y: flag_colour(x, y, FLAG_NONE))))
    print("wrote avatar0..3.png, flag0..3.png, avatar-none.png and flag-none.png in", os.path.relpath(out, root))


if __name__ == "__main__":
    main()
