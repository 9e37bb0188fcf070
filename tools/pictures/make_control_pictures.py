#!/usr/bin/env python3
"""Draws the walking worker's on-screen joystick: its round base and its knob.

Writes Resources/Textures/joystick-base.png (a see-through dark disc inside a light ring,
with four small marks pointing forward, back, left and right) and joystick-knob.png (a
light knob with a gold rim). Both 256x256, see-through outside the circle, in the colours
of the UI's skin (the steering wheel's rim and grip). Plain Python, 4x4 samples a pixel;
the PNG writer is the icon tool's. Run `make icons` after changing it; the outputs are
committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icon"))
from make_icon import png  # noqa: E402

SIZE = 256
SAMPLES = 4
RIM = (31, 33, 38)        # the steering wheel's rim
GRIP = (250, 184, 31)     # the wheel's grip and the slider's fill
PAPER = (245, 245, 245)   # a slider's handle


def base(x, y):
    """x, y in -1..1 from the centre; an (r, g, b, a) colour or None."""
    d = math.hypot(x, y)
    if d > 0.98:
        return None
    if d > 0.86:
        return PAPER + (220,)
    if d > 0.80:
        return RIM + (200,)
    # A mark at each of the four ways the stick walks.
    for ax, ay in ((0, 1), (0, -1), (1, 0), (-1, 0)):
        along = x * ax + y * ay
        across = abs(x * ay - y * ax)
        if 0.62 < along < 0.74 and across < (0.74 - along) * 0.9:
            return PAPER + (200,)
    return RIM + (110,)


def knob(x, y):
    d = math.hypot(x, y)
    if d > 0.96:
        return None
    if d > 0.80:
        return GRIP + (255,)
    shade = int(20 * (y + 1))  # lit from above
    return tuple(max(0, c - shade) for c in PAPER) + (255,)


def render(colour_at):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE * 2 - 1
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE * 2 - 1
                    c = colour_at(x, y)
                    if c:  # premultiplied, so the edge blends with what is under it
                        acc = [acc[0] + c[0] * c[3], acc[1] + c[1] * c[3], acc[2] + c[2] * c[3], acc[3] + c[3]]
            a = acc[3]
            row += bytes((acc[0] // a, acc[1] // a, acc[2] // a, a // SAMPLES ** 2) if a else (0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "Resources", "Textures")
    os.makedirs(out, exist_ok=True)
    for name, colour_at in (("joystick-base.png", base), ("joystick-knob.png", knob)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(SIZE, SIZE, render(colour_at)))
        print(os.path.join(out, name))


if __name__ == "__main__":
    main()
