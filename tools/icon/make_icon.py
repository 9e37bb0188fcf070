#!/usr/bin/env python3
"""Draws the game's icon: a dark excavator on a rounded amber tile.

Writes Resources/Icons/groundworks.png (the window icon and the desktop icon) at 256
pixels. Plain Python, no libraries: shapes are tested per pixel, 4x4 samples each.
Run `make icons` (or this file) after changing it; the output is committed.
"""
import math
import os
import struct
import zlib

SIZE = 256
SAMPLES = 4
AMBER = (242, 163, 27)
EDGE = (178, 104, 10)
INK = (34, 38, 44)
GLASS = (140, 196, 230)


def rounded_square(x, y, inset, radius):
    lo, hi = inset, 1 - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and lo <= x <= hi and lo <= y <= hi


def box(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(x, y, ax, ay, bx, by, half):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half


def colour_at(x, y):
    """The colour at (x, y) in 0..1 from the top-left, or None outside the tile."""
    if not rounded_square(x, y, 0.02, 0.2):
        return None
    if not rounded_square(x, y, 0.06, 0.17):
        return EDGE
    if box(x, y, 0.40, 0.44, 0.56, 0.58):  # cab window
        return GLASS
    shapes = [
        box(x, y, 0.16, 0.72, 0.70, 0.82) or disc(x, y, 0.18, 0.77, 0.05) or disc(x, y, 0.68, 0.77, 0.05),  # tracks
        box(x, y, 0.22, 0.60, 0.66, 0.70),   # body
        box(x, y, 0.36, 0.40, 0.60, 0.62),   # cab
        segment(x, y, 0.58, 0.58, 0.72, 0.26, 0.035),  # boom
        segment(x, y, 0.72, 0.26, 0.86, 0.50, 0.03),   # arm
        segment(x, y, 0.80, 0.50, 0.90, 0.62, 0.05) and not disc(x, y, 0.80, 0.64, 0.06),  # bucket
    ]
    return INK if any(shapes) else AMBER


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter: none
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / SIZE, (py + (sy + 0.5) / SAMPLES) / SIZE)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = SAMPLES * SAMPLES
            row += bytes((r // a, g // a, b // a, 255 * a // n) if a else (0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "Resources", "Icons", "groundworks.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, render()))
    print("wrote", os.path.relpath(out, root))


if __name__ == "__main__":
    main()
