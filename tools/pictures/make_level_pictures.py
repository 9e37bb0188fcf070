#!/usr/bin/env python3
"""Draws a plan of each level from the gameplay scene, and the level map's markers.

Reads Scenes/GamePlay.scene.json and, for each of the ten level roots, draws what stands
under it seen from above, north (+z) up and east (+x) right, the whole site (200 m
square) in the picture: ground, earth mounds, berms, roads, water, obstacles and placed
models, the route through the numbered waypoints (W00, W01, ...), the start, and every
pad in its own colour. Writes Resources/Textures/level-1.png .. level-10.png (256x256),
shown on the level cards and under the level's map, and the map's markers: the player's
arrow in 16 headings (map-arrow-0.png .. map-arrow-15.png, 0 pointing north, then
clockwise by 22.5 degrees) and the current target's ring (map-target.png). Plain Python:
the plans are drawn at twice their size and halved. Run `make icons` after changing the
scene's layout or this file; the outputs are committed.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icon"))
from make_icon import png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from palette import PALETTE  # noqa: E402

SIZE = 256
SCALE = 2                  # drawn at twice the size, then halved
HALF_SITE = 100.0          # metres from the site's centre to the picture's edge (LevelHud::kMapMetres)
LEVELS = 10


def rgb(name, light=1.0):
    return tuple(min(255, int(round(c * 255 * light))) for c in PALETTE[name])


def colour_of(values):
    return tuple(min(255, max(0, int(round(v * 255)))) for v in values[:3])


GROUND = rgb("dirt", 1.25)
MOUND = rgb("grass_dry", 0.95)
BERM = rgb("dirt_dark")
ROAD = rgb("asphalt", 1.6)
WATER = rgb("water", 1.4)
ROUTE = (255, 214, 92)
ROUTE_EDGE = (40, 30, 20)
START = (250, 250, 250)
# The site's tracks by their surface (grass is the ground's own colour: not drawn).
TRACKS = {"Asphalt": ROAD, "Gravel": rgb("gravel"), "Dirt": rgb("dirt_dark", 1.2), "Mud": rgb("soil"), "Grass": None}

# Placed models, by the start of their file's name: what a plan shows of them.
PREFABS = [("Tree", rgb("leaf"), 3.0), ("PineTree", rgb("leaf_dark"), 2.5), ("Rock", rgb("rock"), 1.6),
           ("GrassTuft", rgb("grass"), 0.8), ("SandPile", rgb("sand"), 3.0), ("GravelPile", rgb("gravel"), 3.0),
           ("SoilPile", rgb("soil"), 3.0), ("Container", rgb("container_blue"), 0), ("SiteCabin", rgb("cabin_white"), 0),
           ("TowerCrane", rgb("machine_yellow"), 2.5), ("BuildingFrame", rgb("concrete"), 0)]


class Canvas:
    def __init__(self, size, colour):
        self.size = size
        self.px = [[list(colour) for _ in range(size)] for _ in range(size)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.size and 0 <= y < self.size and alpha > 0:
            p = self.px[y][x]
            for i in range(3):
                p[i] += (colour[i] - p[i]) * alpha

    def shape(self, bounds, coverage, colour):
        """Fills `colour` where coverage(x, y) (pixel centre, 0..1 alpha) is above 0."""
        x0, y0, x1, y1 = (int(math.floor(v)) for v in bounds)
        for y in range(max(0, y0), min(self.size, y1 + 2)):
            for x in range(max(0, x0), min(self.size, x1 + 2)):
                self.blend(x, y, colour, coverage(x + 0.5, y + 0.5))

    def halved(self):
        n = self.size // 2
        rows = []
        for y in range(n):
            row = bytearray([0])
            for x in range(n):
                quad = (self.px[2 * y][2 * x], self.px[2 * y][2 * x + 1], self.px[2 * y + 1][2 * x], self.px[2 * y + 1][2 * x + 1])
                row += bytes(int(round(sum(p[i] for p in quad) / 4)) for i in range(3)) + b"\xff"
            rows.append(bytes(row))
        return b"".join(rows)


def to_pixel(x, z, size):
    return (x + HALF_SITE) / (2 * HALF_SITE) * size, (HALF_SITE - z) / (2 * HALF_SITE) * size


def yaw_of(obj):
    rotation = obj.get("transform", {}).get("rotation")
    return rotation[1] if rotation else 0.0


def draw_box(canvas, cx, cz, width, depth, yaw, colour, alpha=1.0):
    """A rectangle `width` (x) by `depth` (z) metres turned by `yaw` degrees (+z towards +x)."""
    ppm = canvas.size / (2 * HALF_SITE)
    px, py = to_pixel(cx, cz, canvas.size)
    a = math.radians(yaw)
    s, c = math.sin(a), math.cos(a)
    hw, hd = width * ppm / 2, depth * ppm / 2
    reach = math.hypot(hw, hd) + 1

    def coverage(x, y):
        dx, dy = x - px, y - py
        # On the picture y runs south: the box's own axes are (c, s) across and (s, -c) along.
        across = dx * c + dy * s
        along = dx * s - dy * c
        return alpha if abs(across) <= hw and abs(along) <= hd else 0

    canvas.shape((px - reach, py - reach, px + reach, py + reach), coverage, colour)


def draw_disc(canvas, cx, cz, radius, colour, alpha=1.0, soft=0.0, ring=0.0):
    ppm = canvas.size / (2 * HALF_SITE)
    px, py = to_pixel(cx, cz, canvas.size)
    r = radius * ppm

    def coverage(x, y):
        d = math.hypot(x - px, y - py)
        if ring and d < r - ring * ppm:
            return 0
        if soft:
            return alpha * max(0.0, min(1.0, (r - d) / (soft * r)))
        return alpha if d <= r else 0

    canvas.shape((px - r - 1, py - r - 1, px + r + 1, py + r + 1), coverage, colour)


def draw_line(canvas, a, b, half_width_px, colour):
    ax, ay = to_pixel(a[0], a[1], canvas.size)
    bx, by = to_pixel(b[0], b[1], canvas.size)
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def coverage(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return 1 if math.hypot(x - ax - t * dx, y - ay - t * dy) <= half_width_px else 0

    h = half_width_px + 1
    canvas.shape((min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h), coverage, colour)


def components(obj):
    return {c["type"]: c.get("fields", {}) for c in obj.get("components", [])}


def walk(obj, origin, out):
    """Every object under `obj` with its world position (level roots are not turned)."""
    p = obj.get("transform", {}).get("position", [0, 0, 0])
    here = (origin[0] + p[0], origin[1] + p[1], origin[2] + p[2])
    out.append((obj, here))
    for child in obj.get("children", []):
        walk(child, here, out)


def find(objects, ident):
    for o in objects:
        if o.get("id") == ident:
            return o
        hit = find(o.get("children", []), ident)
        if hit:
            return hit
    return None


def waypoint_number(name):
    if len(name) == 3 and name[0] == "W" and name[1:].isdigit():
        return int(name[1:])
    return None


def draw_level(root):
    canvas = Canvas(SIZE * SCALE, GROUND)
    objects = []
    walk(root, (0, 0, 0), objects)
    layers = {k: [] for k in ("mound", "road", "track", "water", "berm", "solid", "prefab", "pad")}
    route, start = {}, None
    for obj, at in objects:
        name = obj.get("name", "")
        comps = components(obj)
        mesh = comps.get("MeshFilter", {})
        n = waypoint_number(name)
        if n is not None:
            route.setdefault(n, (at[0], at[2]))
        if name == "StartPosition":
            start = (at[0], at[2], yaw_of(obj))
        if "TerrainCollider" in comps:
            t = comps["TerrainCollider"]
            for hill in t.get("hills", [[0, 4, 0]]):
                layers["mound"].append((at[0] + hill[0], at[2] + hill[2], t.get("hillRadius", 20)))
        elif name.startswith("Berm") and ("size" in mesh or "BoxCollider" in comps):
            # The bank's wall: its collider (the drawn bank is the ground's own).
            layers["berm"].append((at, mesh.get("size") or comps["BoxCollider"].get("size", [1, 1, 1]), yaw_of(obj)))
        elif "SiteTrack" in comps:
            t = comps["SiteTrack"]
            layers["track"].append(([(at[0] + p[0], at[2] + p[2]) for p in t.get("points", [])],
                                    float(t.get("width", 6)), TRACKS.get(t.get("surface", "Dirt"))))
        elif name.startswith("Road") and "size" in mesh:
            # A road is a quad laid flat: its width across x, its length along its height.
            layers["road"].append((at, (mesh["size"][0], mesh["size"][1]), yaw_of(obj)))
        elif obj.get("tag") == "water" and "BoxCollider" in comps:
            size = comps["BoxCollider"].get("size", [1, 1, 1])
            layers["water"].append((at, (size[0], size[2]), yaw_of(obj)))
        elif name == "Pad" and "color" in mesh:
            layers["pad"].append((at, mesh.get("size", [2.4, 0, 2.4])[0] / 2, colour_of(mesh["color"])))
        elif "prefab" in obj:
            for prefix, colour, radius in PREFABS:
                if obj["prefab"].startswith(prefix):
                    layers["prefab"].append((at, colour, radius, obj))
                    break
            else:
                layers["prefab"].append((at, rgb("steel", 1.3), 0, obj))
        elif "BoxCollider" in comps and "MeshFilter" in comps and mesh.get("mesh") == "Cube" \
                and not obj.get("tag") == "Player" and "Rigidbody" not in comps:
            size = mesh.get("size", [1, 1, 1])
            layers["solid"].append((at, (size[0], size[2]), yaw_of(obj), colour_of(mesh.get("color", [0.6, 0.6, 0.6]))))

    for x, z, radius in layers["mound"]:
        draw_disc(canvas, x, z, radius, MOUND, alpha=0.85, soft=0.6)
    for at, size, yaw in layers["water"]:
        draw_box(canvas, at[0], at[2], size[0], size[1], yaw, WATER)
    for at, size, yaw in layers["road"]:
        draw_box(canvas, at[0], at[2], size[0], size[1], yaw, ROAD)
    for points, width, colour in layers["track"]:
        if colour is None:
            continue  # grass painted over grass shows nothing
        for a, b in zip(points, points[1:]):
            draw_line(canvas, a, b, width / 2 * canvas.size / (2 * HALF_SITE), colour)
        for x, z in points:
            draw_disc(canvas, x, z, width / 2, colour)
    for at, size, yaw in layers["berm"]:
        draw_box(canvas, at[0], at[2], size[0], size[2], yaw, BERM)
    for at, colour, radius, obj in layers["prefab"]:
        if radius:
            draw_disc(canvas, at[0], at[2], radius, colour)
        else:
            draw_box(canvas, at[0], at[2], 5, 3, yaw_of(obj), colour)
    for at, size, yaw, colour in layers["solid"]:
        draw_box(canvas, at[0], at[2], max(size[0], 3), max(size[1], 3), yaw, colour)
    points = [route[k] for k in sorted(route)]
    for a, b in zip(points, points[1:]):
        draw_line(canvas, a, b, 2.6 * SCALE, ROUTE_EDGE)
    for a, b in zip(points, points[1:]):
        draw_line(canvas, a, b, 1.4 * SCALE, ROUTE)
    for at, radius, colour in layers["pad"]:
        r = max(radius, 3.2)
        draw_disc(canvas, at[0], at[2], r + 1.2, ROUTE_EDGE)
        draw_disc(canvas, at[0], at[2], r, colour)
    if start:
        x, z, yaw = start
        draw_disc(canvas, x, z, 3.6, ROUTE_EDGE)
        draw_disc(canvas, x, z, 2.6, START)
    return canvas.halved()


def render_marker(size, colour_at, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc, n = [0, 0, 0], 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c:
                        acc = [acc[i] + c[i] for i in range(3)]
                        n += 1
            row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // samples ** 2) if n else (0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def inside_triangle(x, y, pts):
    sign = None
    for i in range(3):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 3]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if sign is None:
            sign = cross >= 0
        elif (cross >= 0) != sign:
            return False
    return True


def arrow_at(heading_degrees):
    """The player's arrow: white with a dark rim, its tip towards `heading_degrees` (0 north, clockwise)."""
    a = math.radians(heading_degrees)

    def turn(x, y):  # the arrow's own frame (tip up) onto the picture's
        return 0.5 + x * math.cos(a) - y * math.sin(a), 0.5 + x * math.sin(a) + y * math.cos(a)

    outer = [turn(0, -0.46), turn(0.34, 0.36), turn(-0.34, 0.36)]
    inner = [turn(0, -0.33), turn(0.23, 0.27), turn(-0.23, 0.27)]
    notch = [turn(0, 0.12), turn(0.4, 0.5), turn(-0.4, 0.5)]

    def colour(x, y):
        if inside_triangle(x, y, notch) or not inside_triangle(x, y, outer):
            return None
        return (255, 255, 255) if inside_triangle(x, y, inner) else (24, 26, 30)

    return colour


def target_ring(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    if 0.34 <= d <= 0.48:
        return (24, 26, 30) if d > 0.44 or d < 0.37 else (255, 92, 60)
    if d <= 0.12:
        return (255, 92, 60)
    return None


def main():
    root = os.path.dirname(os.path.dirname(HERE))
    out = os.path.join(root, "Resources", "Textures")
    with open(os.path.join(root, "Scenes", "GamePlay.scene.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for i in range(LEVELS):
        level = find(scene["objects"], f"level{i}")
        if level is None:
            sys.exit(f"make_level_pictures: the gameplay scene has no object 'level{i}'")
        with open(os.path.join(out, f"level-{i + 1}.png"), "wb") as f:
            f.write(png(SIZE, SIZE, draw_level(level)))
    for k in range(16):
        with open(os.path.join(out, f"map-arrow-{k}.png"), "wb") as f:
            f.write(png(64, 64, render_marker(64, arrow_at(k * 22.5))))
    with open(os.path.join(out, "map-target.png"), "wb") as f:
        f.write(png(64, 64, render_marker(64, target_ring)))
    print("wrote level-1..10.png, map-arrow-0..15.png and map-target.png in", os.path.relpath(out, root))


if __name__ == "__main__":
    main()
