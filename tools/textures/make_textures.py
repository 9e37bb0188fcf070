#!/usr/bin/env python3
"""Generates the site's surface textures into Resources/Textures/ as PNG files.

    python3 tools/textures/make_textures.py [OUTPUT_DIR]

Each surface gives `<name>.png` (base colour, RGB), and where the relief or the shine
shows, `<name>-normal.png` (tangent-space normal, OpenGL convention: green up) and
`<name>-roughness.png` (grey, white = rough). The ground's surfaces (grass, dirt, gravel,
mud, asphalt), which the blended ground draws together, also keep their roughness in
the normal map's alpha, so that each costs the ground shader two pictures, not three.
`ground-variation.png` is a large-scale grey-ish noise (red: patches tens of metres
across, green: a few metres, blue: fine) that the ground shader lays over its tiles so
that they do not show their repeats. All noise is white noise shaped in the
frequency domain, so every picture tiles without a seam; stones and cells are measured
round the wrap for the same reason. Fixed seeds: the same files every run.
"""
import os
import struct
import sys
import zlib

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from palette import PALETTE  # noqa: E402  (tools/palette.py, shared with the models)


def rng(seed):
    return np.random.default_rng(seed)


def fractal(size, seed, beta=2.0, low=1.0, high=None):
    """Tileable fractal noise, 0..1: white noise with a 1/f^beta spectrum between the
    wavelengths size/low and size/high pixels."""
    white = rng(seed).standard_normal((size, size))
    fy = np.fft.fftfreq(size)[:, None] * size
    fx = np.fft.fftfreq(size)[None, :] * size
    f = np.sqrt(fx ** 2 + fy ** 2)
    gain = np.where(f >= low, 1.0 / np.maximum(f, 1e-6) ** (beta / 2), 0.0)
    if high:
        gain *= np.exp(-((f / high) ** 2))
    out = np.real(np.fft.ifft2(np.fft.fft2(white) * gain))
    return normalise(out)


def stretched(size, seed, sx, sy, beta=1.5):
    """Tileable noise stretched along one axis (grain, blades of grass)."""
    white = rng(seed).standard_normal((size, size))
    fy = np.fft.fftfreq(size)[:, None] * size / sy
    fx = np.fft.fftfreq(size)[None, :] * size / sx
    f = np.sqrt(fx ** 2 + fy ** 2)
    gain = np.where(f > 0.5, 1.0 / np.maximum(f, 1e-6) ** (beta / 2), 0.0)
    return normalise(np.real(np.fft.ifft2(np.fft.fft2(white) * gain)))


def blur(a, cutoff):
    """A circular Gaussian low-pass keeping wavelengths above size/cutoff pixels."""
    n = a.shape[0]
    f2 = (np.fft.fftfreq(n)[:, None] * n) ** 2 + (np.fft.fftfreq(n)[None, :] * n) ** 2
    return np.real(np.fft.ifft2(np.fft.fft2(a) * np.exp(-f2 / (2 * cutoff ** 2))))


def normalise(a):
    a = a - a.min()
    return a / max(a.max(), 1e-9)


def cells(size, count, seed):
    """Tileable cellular noise: distance to the nearest and second-nearest of `count`
    random points (in pixels), measured round the wrap, and each pixel's cell index."""
    pts = rng(seed).uniform(0, size, (count, 2))
    y, x = np.mgrid[0:size, 0:size].astype(float)
    d1 = np.full((size, size), np.inf)
    d2 = np.full((size, size), np.inf)
    idx = np.zeros((size, size), dtype=int)
    for i, (px, py) in enumerate(pts):
        dx = np.abs(x - px)
        dy = np.abs(y - py)
        dx = np.minimum(dx, size - dx)
        dy = np.minimum(dy, size - dy)
        d = np.sqrt(dx ** 2 + dy ** 2)
        nearer = d < d1
        d2 = np.where(nearer, d1, np.minimum(d2, d))
        idx = np.where(nearer, i, idx)
        d1 = np.where(nearer, d, d1)
    return d1, d2, idx


def colour(name, shade=None):
    c = np.array(PALETTE[name])
    if shade is None:
        return c
    return shade[..., None] * c


def mix(a, b, t):
    t = t[..., None] if np.ndim(t) == 2 else t
    return a * (1 - t) + b * t


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


def normal_map(height, strength):
    """Tangent-space normals from a height field (0..1), wrapping at the edges."""
    dx = (np.roll(height, -1, 1) - np.roll(height, 1, 1)) * 0.5 * strength
    dy = (np.roll(height, -1, 0) - np.roll(height, 1, 0)) * 0.5 * strength
    # Rows run top to bottom, so a height rising downwards tilts the normal towards -v.
    n = np.stack([-dx, dy, np.ones_like(height)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return n * 0.5 + 0.5


def write_png(path, pixels):
    """Writes RGBA (h, w, 4), RGB (h, w, 3) or grey (h, w) values 0..1 as an 8-bit PNG."""
    a = np.clip(np.round(np.asarray(pixels) * 255), 0, 255).astype(np.uint8)
    grey = a.ndim == 2
    h, w = a.shape[:2]
    rows = a.reshape(h, -1)
    bpp = 1 if grey else a.shape[2]
    # Filter "Sub" on every row: each byte minus the byte one pixel to its left.
    sub = rows.astype(np.int16)
    sub[:, bpp:] -= rows[:, :-bpp]
    data = np.hstack([np.ones((h, 1), np.uint8), (sub % 256).astype(np.uint8)]).tobytes()

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 0 if grey else {3: 2, 4: 6}[bpp], 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


# ---- surfaces: each returns (colour, height or None, roughness or None) ----------------

def dirt(n):
    big = fractal(n, 1, 2.2, 1, 24)
    fine = fractal(n, 2, 1.2, 8)
    d1, _, idx = cells(n, 90, 3)
    pebble = smoothstep(5, 2, d1) * (rng(4).random(90)[idx] > 0.55)
    shade = 0.75 + 0.35 * big + 0.15 * (fine - 0.5)
    base = mix(colour("dirt", shade), colour("dirt_dark", shade), 0.6 * smoothstep(0.5, 0.85, fractal(n, 5, 2.5, 2, 16)))
    base = mix(base, colour("gravel", 0.6 + 0.3 * fine), pebble * 0.5)
    height = 0.6 * big + 0.25 * fine + 0.5 * pebble
    return base, height, 0.85 + 0.1 * fine - 0.2 * pebble


def gravel(n):
    """Rounded stones packed in grit: each cell a dome, darker where stones meet."""
    count = 380
    d1, d2, idx = cells(n, count, 11)
    t = d1 / np.maximum((d1 + d2) / 2, 1e-6)  # 0 at a stone's middle, 1 at its edge
    dome = np.sqrt(np.clip(1 - t ** 2, 0, 1))
    tint = rng(12).uniform(0.65, 1.2, count)[idx]
    warm = rng(13).uniform(-0.04, 0.04, count)[idx]
    grain = fractal(n, 14, 1.0, 16)
    grit = colour("dirt_dark", 0.9 + 0.4 * grain)
    stone = colour("gravel", tint * (0.75 + 0.25 * dome) * (0.92 + 0.16 * grain))
    stone = stone + np.stack([warm, warm * 0.5, -warm], axis=-1)
    base = mix(grit, stone, smoothstep(0.97, 0.8, t))
    return base, dome * 0.9 + 0.1 * grain, 0.7 + 0.25 * t

def asphalt(n):
    grain = fractal(n, 21, 0.6, 40)
    patches = fractal(n, 22, 2.5, 1, 12)
    d1, _, idx = cells(n, 600, 23)
    chips = smoothstep(1.6, 0.6, d1) * (rng(24).random(600)[idx] > 0.5)
    shade = 0.8 + 0.25 * grain + 0.25 * patches
    base = mix(colour("asphalt", shade), np.array([0.42, 0.41, 0.40]), chips * 0.6)
    cracks = smoothstep(0.012, 0.0, np.abs(fractal(n, 25, 2.0, 2, 40) - 0.5)) * smoothstep(0.55, 0.7, patches)
    base = base * (1 - 0.6 * cracks[..., None])
    return base, 0.4 * grain + 0.4 * chips - 0.6 * cracks, 0.9 - 0.15 * chips


def concrete(n):
    blotch = fractal(n, 31, 2.4, 1, 20)
    fine = fractal(n, 32, 0.8, 30)
    d1, _, idx = cells(n, 300, 33)
    pores = smoothstep(1.5, 0.3, d1) * (rng(34).random(300)[idx] > 0.6)
    shade = 0.82 + 0.22 * blotch + 0.08 * fine - 0.3 * pores
    # Formwork joints: one seam across each tile.
    y = np.arange(n)[:, None] * np.ones((1, n))
    joint = smoothstep(2.0, 0.0, np.abs(y - n / 2))
    shade = shade - 0.25 * joint
    return colour("concrete", shade), 0.3 * blotch + 0.2 * fine - 0.5 * pores - 0.6 * joint, 0.8 + 0.1 * fine


def grass(n):
    blades = stretched(n, 41, 1, 6, 1.0)
    clumps = fractal(n, 42, 2.3, 1, 16)
    dry = smoothstep(0.55, 0.85, fractal(n, 43, 2.5, 2, 12))
    shade = 0.6 + 0.6 * blades * (0.6 + 0.4 * clumps)
    base = mix(colour("grass", shade), colour("grass_dry", shade), dry * 0.7)
    soil = smoothstep(0.2, 0.05, clumps)
    base = mix(base, colour("dirt", 0.8 + 0.2 * blades), soil)
    return base, blades * 0.6 + clumps * 0.4, 0.9 - 0.1 * blades


def mud(n):
    """Churned wet soil: tyre-pressed ridges, dark wet hollows, puddles that shine."""
    big = fractal(n, 101, 2.4, 1, 20)
    ridges = stretched(n, 102, 1, 10, 1.3)
    fine = fractal(n, 103, 1.0, 12)
    height = 0.55 * big + 0.3 * ridges + 0.15 * fine
    wet = smoothstep(0.42, 0.28, height)            # the hollows hold water
    shade = 0.7 + 0.35 * fine + 0.25 * ridges
    base = mix(colour("dirt_dark", shade), colour("soil", shade * 0.9), smoothstep(0.5, 0.8, height) * 0.6)
    base = base * (1 - 0.35 * wet[..., None]) + 0.04 * wet[..., None] * colour("water")
    return base, np.maximum(height, 0.3), 0.85 - 0.7 * wet + 0.08 * fine


def variation(n):
    """Channels of noise at three sizes, around mid-grey, that tint the ground."""
    return np.stack([fractal(n, 111, 2.6, 1, 4), fractal(n, 112, 2.0, 4, 20), fractal(n, 113, 1.2, 16)], axis=-1)


def painted_metal(n):
    """Machine-yellow paint on steel: scuffed through at the wear, rust in the scratches."""
    wear = fractal(n, 51, 2.2, 2, 40)
    scratches = stretched(n, 52, 14, 1, 1.0)
    chipped = smoothstep(0.68, 0.74, wear) + smoothstep(0.82, 0.9, scratches) * 0.8
    chipped = np.clip(chipped, 0, 1)
    rust = smoothstep(0.78, 0.9, wear) * (0.6 + 0.4 * fractal(n, 53, 1.0, 20))
    grime = fractal(n, 54, 2.0, 1, 10)
    paint = colour("machine_yellow", 0.85 + 0.15 * grime)
    base = mix(paint, colour("steel", 0.9 + 0.2 * scratches), chipped)
    base = mix(base, colour("rust", 0.8 + 0.4 * grime), rust)
    height = 1 - 0.5 * chipped - 0.2 * rust
    return base, height, 0.45 + 0.25 * chipped + 0.3 * rust


def tyre_tread(n):
    """Chevron lugs across the width (u) repeating along the tyre (v), in rubber."""
    y, x = np.mgrid[0:n, 0:n] / n
    lug = ((y * 4 + np.abs(x - 0.5) * 1.6) % 1.0) < 0.5
    soft = blur(lug.astype(float), 40)
    grain = fractal(n, 61, 0.8, 30)
    shade = 0.7 + 1.1 * soft + 0.2 * grain
    dust = smoothstep(0.5, 0.0, soft) * 0.3
    base = mix(colour("rubber", shade), colour("dirt", 0.7 + 0.3 * grain), dust)
    return base, soft, 0.85 + 0.1 * grain


def hazard_stripes(n):
    """Yellow and black at 45 degrees, four pairs a tile, worn at random."""
    y, x = np.mgrid[0:n, 0:n] / n
    band = ((x + y) * 4) % 1.0
    edge = smoothstep(0.0, 0.02, band) * smoothstep(0.5, 0.48, band)
    wear = smoothstep(0.7, 0.8, fractal(n, 71, 2.0, 2, 50))
    grime = fractal(n, 72, 2.0, 1, 12)
    base = mix(colour("hazard_black", 1 + grime), colour("machine_yellow", 0.85 + 0.2 * grime), edge)
    base = mix(base, colour("steel", 1 + 0.2 * grime), wear * 0.8)
    return base, 1 - 0.4 * wear, 0.5 + 0.3 * wear


def water(n):
    waves = fractal(n, 81, 3.0, 2, 24)
    ripples = stretched(n, 82, 4, 1, 2.0)
    height = 0.7 * waves + 0.3 * ripples
    shade = 0.75 + 0.5 * height
    base = colour("water", shade) + 0.08 * smoothstep(0.75, 0.95, height)[..., None]
    return base, height, 0.08 + 0.1 * ripples


def wood(n):
    """Sawn planks, four across a tile, with grain that wanders and a knot or two."""
    y, x = np.mgrid[0:n, 0:n] / n
    plank = np.floor(x * 4)
    wobble = fractal(n, 91, 2.5, 1, 8)
    rings = np.sin((x * 4 - plank) * 16 + wobble * 6 + plank * 1.7 + np.sin(y * 2 * np.pi + plank) * 1.2)
    fibres = stretched(n, 92, 1, 30, 1.0)
    shade = 0.78 + 0.12 * rings + 0.18 * fibres + 0.1 * (rng(93).random(4)[plank.astype(int)] - 0.5)
    gap = smoothstep(0.006, 0.0, np.minimum((x * 4) % 1.0, 1 - (x * 4) % 1.0) / 4)
    shade = shade * (1 - 0.7 * gap)
    return colour("wood", shade), 0.6 + 0.2 * rings + 0.2 * fibres - 0.8 * gap, 0.75 + 0.15 * fibres


# The blended ground's surfaces: roughness also goes in their normal map's alpha.
GROUND = {"grass", "dirt", "gravel", "mud", "asphalt"}

# name: (generator, pixels per side, normal strength or None, roughness map?)
SURFACES = {
    "dirt": (dirt, 512, 3.0, True),
    "gravel": (gravel, 512, 6.0, True),
    "asphalt": (asphalt, 512, 3.0, True),
    "concrete": (concrete, 512, 2.0, True),
    "grass": (grass, 512, 3.0, True),
    "painted-metal": (painted_metal, 512, 2.0, True),
    "tyre-tread": (tyre_tread, 256, 6.0, False),
    "hazard-stripes": (hazard_stripes, 256, None, True),
    "water": (water, 256, 4.0, True),
    "mud": (mud, 512, 4.0, True),
    "wood": (wood, 256, 2.0, False),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "Resources", "Textures")
    os.makedirs(folder, exist_ok=True)
    for name, (make, size, strength, rough) in SURFACES.items():
        base, height, roughness = make(size)
        write_png(os.path.join(folder, name + ".png"), np.clip(base, 0, 1))
        made = [name + ".png"]
        if strength is not None:
            normals = normal_map(normalise(height), strength * size / 256)
            if name in GROUND:
                normals = np.concatenate([normals, np.clip(roughness, 0, 1)[..., None]], axis=-1)
            write_png(os.path.join(folder, name + "-normal.png"), normals)
            made.append("-normal" + (" (roughness in alpha)" if name in GROUND else ""))
        if rough:
            write_png(os.path.join(folder, name + "-roughness.png"), np.clip(roughness, 0, 1))
            made.append("-roughness")
        print(f"{size:4d}px  " + " ".join(made))
    write_png(os.path.join(folder, "ground-variation.png"), variation(256))
    print(" 256px  ground-variation.png")


if __name__ == "__main__":
    main()
