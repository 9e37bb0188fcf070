"""Dresses the gameplay scene with the site's models: the trucks, their loads and dust,
the cut-scenes' wheel loaders, the excavator of the last level, the obstacles, the pick
and drop markers and the props around each level's route.

    python3 tools/scenes/dress_site.py [Scenes/GamePlay.scene.json]

It rewrites the scene file in place and can be run again on its own output (the result
is the same). Only the objects named here change; every other line keeps its text. New
objects go in one block of lines, from the "SiteDressing" root to the first level root,
each naming its parent, so the block is written whole on every run.

The props keep off every route: a level's route is its start and its numbered
waypoints (W00, W01, ...) in order; props stand at least CLEAR metres from it, from its
roads, its trigger volumes and its obstacles, inside the berms and on level ground
(where the level's mounds have no height). What stands around every level (the fences
on the berms, the trees, rocks and grass outside them) is placed once, outside the
level roots. Randomness is seeded: the same scene gives the same dressing.

What a vehicle can hit gets a box collider made from the model files' own bounds (the
meshes that start within REACH of the ground: a crane's jib is out of reach), so that
it is hit where it is drawn; rebuild the models first when they change.
"""
import json
import math
import os
import random
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelines import Line, SceneLines  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = 10
BLOCK = "siteDressing"
CLEAR = 9.0          # metres from a route's centre line to a prop's edge
SITE = 92.0          # the berms' inner foot, from the centre
WHEELS = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]

# What each level's truck carries, as its objective says (levels 7 and 8 are on foot;
# their trucks carry sand). Each entry: model, local position, rotation, scale.
PALLETS = [("BrickPallet.glb", (0, -0.3, z), (0, 0, 0), (1, 1, 1)) for z in (-0.85, 0.0, 0.85)]
SAND = [("SandPile.glb", (0, -0.3, 0), (0, 0, 0), (0.6, 0.4, 0.85))]
GRAVEL = [("GravelPile.glb", (0, -0.3, 0), (0, 0, 0), (0.6, 0.4, 0.85))]
SOIL = [("SoilPile.glb", (0, -0.3, 0), (0, 0, 0), (0.6, 0.4, 0.85))]
PIPES = [("PipeStack.glb", (0, -0.3, 0.05), (0, 0, 0), (1, 1, 0.88))]
LOADS = [PALLETS, SAND, GRAVEL, GRAVEL, SOIL, PALLETS, PIPES, SAND, SAND, None]
# The pile that grows in the bed (soil on the dirt road, sand under the excavator).
GROWN = {9: "SandPile.glb"}

DUST = {"type": "ParticleSystem", "fields": {
    "rate": 28, "burst": 24, "lifetime": 1.8, "startSpeed": 1.4, "coneAngle": 55, "gravity": -0.25,
    "startSize": 0.5, "endSize": 2.2, "startColor": [0.86, 0.74, 0.52, 0.55], "endColor": [0.8, 0.72, 0.58, 0.0],
    "space": "World", "seed": 7, "maxParticles": 160}}
SPILL = {"type": "ParticleSystem", "fields": {
    "rate": 70, "burst": 30, "lifetime": 1.3, "startSpeed": 1.2, "coneAngle": 60, "gravity": 3.0,
    "startSize": 0.45, "endSize": 1.6, "startColor": [0.55, 0.5, 0.44, 0.9], "endColor": [0.72, 0.66, 0.56, 0.0],
    "space": "World", "seed": 3, "maxParticles": 160}}

MARKERS = {"PickTrigger": [0.2, 0.5, 0.95, 1], "PickTrigger2": [0.2, 0.5, 0.95, 1],
           "PickTrigger3": [0.2, 0.5, 0.95, 1], "DropTrigger": [0.95, 0.5, 0.1, 1],
           "DropPoint": [0.2, 0.8, 0.2, 1], "ExcivatorPoint": [0.95, 0.85, 0.1, 1]}


def r3(v):
    return [round(float(x), 3) + 0.0 for x in v]


def comp(obj, type_):
    for c in obj.get("components", []):
        if c["type"] == type_:
            return c
    return None


def without(obj, *types):
    obj = dict(obj)
    obj["components"] = [c for c in obj.get("components", []) if c["type"] not in types]
    if not obj["components"]:
        del obj["components"]
    return obj


def instance(id_, model, parent, name=None, at=None, rot=None, scale=None, objects=None):
    o = {"id": id_, "prefab": model, "parent": parent}
    ov = {}
    if name:
        ov["name"] = name
    t = {}
    if at is not None:
        t["position"] = r3(at)
    if rot is not None and any(rot):
        t["rotation"] = r3(rot)
    if scale is not None and tuple(scale) != (1, 1, 1):
        t["scale"] = r3(scale)
    if t:
        ov["transform"] = t
    if objects:
        ov["objects"] = objects
    if ov:
        o["overrides"] = ov
    return o


# ---- What a model covers ------------------------------------------------------------

REACH = 2.5  # metres: what starts higher than this above a prop's foot no vehicle hits


def _quat_matrix(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]


def _pitch_matrix(degrees):
    a = math.radians(degrees)
    return [[1, 0, 0], [0, math.cos(a), -math.sin(a)], [0, math.sin(a), math.cos(a)]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


_GLB = {}


def _glb(model):
    if model not in _GLB:
        with open(os.path.join(ROOT, "Resources", "Models", model), "rb") as f:
            data = f.read()
        size = struct.unpack("<I", data[12:16])[0]
        _GLB[model] = json.loads(data[20:20 + size])
    return _GLB[model]


def model_box(model, pitches=None):
    """The box round a model's meshes that start within REACH of the ground, in the
    game's axes: (min, max). `pitches` turns nodes by name about x (overrides)."""
    doc = _glb(model)
    nodes = doc["nodes"]
    lo, hi = [1e9] * 3, [-1e9] * 3
    parts = []

    def visit(index, rot, at):
        node = nodes[index]
        r = _quat_matrix(node.get("rotation", [0, 0, 0, 1]))
        if pitches and node.get("name") in pitches:
            r = _pitch_matrix(pitches[node["name"]])
        sc = node.get("scale", [1, 1, 1])
        r = [[r[i][j] * sc[j] for j in range(3)] for i in range(3)]
        t = node.get("translation", [0, 0, 0])
        here = [at[i] + sum(rot[i][k] * t[k] for k in range(3)) for i in range(3)]
        m = _mul(rot, r)
        if "mesh" in node:
            plo, phi = [1e9] * 3, [-1e9] * 3
            for prim in doc["meshes"][node["mesh"]]["primitives"]:
                acc = doc["accessors"][prim["attributes"]["POSITION"]]
                for corner in range(8):
                    p = [acc["max"][i] if corner >> i & 1 else acc["min"][i] for i in range(3)]
                    w = [here[i] + sum(m[i][k] * p[k] for k in range(3)) for i in range(3)]
                    w[0] = -w[0]  # glTF's x points the other way
                    plo = [min(a, b) for a, b in zip(plo, w)]
                    phi = [max(a, b) for a, b in zip(phi, w)]
            parts.append((plo, phi))
        for c in node.get("children", []):
            visit(c, m, here)

    for root in doc["scenes"][doc.get("scene", 0)]["nodes"]:
        visit(root, [[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0])
    for plo, phi in parts:
        if plo[1] > REACH:
            continue
        lo = [min(a, b) for a, b in zip(lo, plo)]
        hi = [max(a, b) for a, b in zip(hi, phi)]
    return lo, hi


def group_box(pieces):
    """The box round several models: (model, position, yaw in 0/90/180/270, pitches)."""
    lo, hi = [1e9] * 3, [-1e9] * 3
    for model, at, yaw, pitches in pieces:
        mlo, mhi = model_box(model, pitches)
        for corner in range(8):
            p = [mhi[i] if corner >> i & 1 else mlo[i] for i in range(3)]
            a = math.radians(yaw)
            q = [p[0] * math.cos(a) + p[2] * math.sin(a), p[1], -p[0] * math.sin(a) + p[2] * math.cos(a)]
            q = [q[i] + at[i] for i in range(3)]
            lo = [min(x, y) for x, y in zip(lo, q)]
            hi = [max(x, y) for x, y in zip(hi, q)]
    return lo, hi


def box_collider(lo, hi, scale=(1, 1, 1)):
    size = [round((b - a) * k, 3) for a, b, k in zip(lo, hi, scale)]
    centre = [round((a + b) / 2 * k, 3) + 0.0 for a, b, k in zip(lo, hi, scale)]
    return {"type": "BoxCollider", "fields": {"size": size, "center": centre}}


# ---- Geometry of a level -----------------------------------------------------------

def seg_dist(p, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    L2 = dx * dx + dz * dz
    t = 0.0 if L2 < 1e-9 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / L2))
    return math.hypot(p[0] - ax - dx * t, p[1] - az - dz * t)


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


class Level:
    """What the props must keep off in one level, in world x-z (levels sit at the origin)."""

    def __init__(self, scene, index):
        self.index = index
        root = scene.find(f"level{index}")
        self.root = root
        self.segments = []  # (a, b, half width)
        self.spots = []     # (centre, radius)
        self.mounds = []
        waypoints = []
        walkers = []
        start = scene.find(f"start{index}")
        for node, world in walk_world(root):
            name = node.data.get("name", "")
            if re.fullmatch(r"W\d\d", name):
                waypoints.append((int(name[1:]), world))
            if comp(node.data, "CharacterController"):
                walkers.append((world[0], world[2]))
            if "Arrow" in name and node.parent is root:
                self.spots.append(((world[0], world[2]), 3.0))
            tc = comp(node.data, "TerrainCollider")
            if tc:
                f = tc.get("fields", {})
                self.mounds.append((world, f.get("size", [10, 1, 10]), f.get("hills", []), f.get("hillRadius", 20)))
                continue
            box = comp(node.data, "BoxCollider")
            if box and node.data.get("name", "").startswith("Berm"):
                continue
            if box and name.startswith("Obstacle"):
                self.spots.append(((world[0], world[2]), 2.2))  # whatever it is drawn as
            elif box:
                size = box.get("fields", {}).get("size", [1, 1, 1])
                self.spots.append(((world[0], world[2]), 0.5 * math.hypot(size[0], size[2])))
            mf = comp(node.data, "MeshFilter")
            if mf and mf.get("fields", {}).get("mesh") == "Quad" and node.parent and node.parent.data.get("name") == "SiteRoad":
                yaw = math.radians(node.data.get("transform", {}).get("rotation", [90, 0, 0])[1])
                w, L = mf["fields"].get("size", [7, 10, 1])[:2]
                d = (math.sin(yaw) * L / 2, math.cos(yaw) * L / 2)
                self.segments.append(((world[0] - d[0], world[2] - d[1]), (world[0] + d[0], world[2] + d[1]), w / 2))
        # What stands in every level: the loaders where they park and where they roll
        # to, and the goods the drop-off shows.
        for spec in LOADERS.values():
            yaw = math.radians(spec["yaw"])
            for k in (0.0, 0.5, 1.0):
                roll = spec["roll"] * k
                self.spots.append(((spec["at"][0] + math.sin(yaw) * roll, spec["at"][2] + math.cos(yaw) * roll), 3.5))
        goods = scene.find("props").data["transform"]["position"]
        self.spots.append(((goods[0], goods[2]), 5.0))
        for id_ in (f"start{index}", f"pick{index}", f"drop{index}"):
            p = scene.find(id_).data["transform"]["position"]
            self.spots.append(((p[0], p[2]), 4.0))
        route = [(start.data["transform"]["position"][0], start.data["transform"]["position"][2])]
        route += [(w[0], w[2]) for _, w in sorted(waypoints)]
        self.route = route
        for a, b in zip(route, route[1:]):
            self.segments.append((a, b, 0.0))
        # A worker on foot sets out from where it stands, to the truck or the first point.
        for w in walkers:
            self.segments.append((w, route[0], 0.0))
            if len(route) > 1:
                self.segments.append((w, route[1], 0.0))

    def height(self, x, z):
        h = 0.0
        for (mx, my, mz), size, hills, radius in self.mounds:
            lx, lz = x - mx, z - mz
            if abs(lx) > size[0] / 2 or abs(lz) > size[2] / 2:
                continue
            for hx, hy, hz in hills:
                h = max(h, hy * smooth(1 - math.hypot(lx - hx, lz - hz) / max(radius, 0.01)))
        return h

    def free(self, x, z, r, clear=CLEAR):
        if abs(x) > SITE - r or abs(z) > SITE - r:
            return False
        for a, b, half in self.segments:
            if seg_dist((x, z), a, b) < clear + half * 0.5 + r:
                return False
        for (sx, sz), sr in self.spots:
            if math.hypot(x - sx, z - sz) < sr + r + 3.0:
                return False
        for dx, dz in ((0, 0), (r, 0), (-r, 0), (0, r), (0, -r)):
            if self.height(x + dx, z + dz) > 0.05:
                return False
        return True

    def facing(self, x, z):
        """The yaw in degrees that turns a prop's front (+z) towards the nearest route point."""
        best, at = 1e9, (0, 0)
        for a, b in zip(self.route, self.route[1:]):
            for k in range(11):
                p = (a[0] + (b[0] - a[0]) * k / 10, a[1] + (b[1] - a[1]) * k / 10)
                d = math.hypot(p[0] - x, p[1] - z)
                if d < best:
                    best, at = d, p
        return math.degrees(math.atan2(at[0] - x, at[1] - z))


def walk_world(node, origin=(0.0, 0.0, 0.0), yaw=0.0):
    """Every object below `node` with its world position (parents turn only about y here)."""
    for c in node.children or []:
        t = c.data.get("transform", {})
        p = t.get("position", [0, 0, 0])
        s, co = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        world = (origin[0] + co * p[0] + s * p[2], origin[1] + p[1], origin[2] - s * p[0] + co * p[2])
        yield c, world
        if "prefab" not in c.data:
            yield from walk_world(c, world, yaw + t.get("rotation", [0, 0, 0])[1])


# ---- The props ---------------------------------------------------------------------

# name: (model, footprint radius, solid (a vehicle hits it), yaw towards the route)
PROPS = {
    "cabin": ("SiteCabin.glb", 3.4, True, True),
    "toilet": ("PortableToilet.glb", 0.9, True, True),
    "container": ("Container.glb", 3.3, True, False),
    "crane": ("TowerCrane.glb", 3.6, True, False),
    "building": ("BuildingFrame.glb", 7.8, True, True),
    "lamp": ("FloodLight.glb", 0.6, True, True),
    "sign": ("SiteSign.glb", 0.9, True, True),
    "pipes": ("PipeStack.glb", 1.7, True, False),
    "pallet": ("BrickPallet.glb", 0.8, True, False),
    "sand": ("SandPile.glb", 1.6, False, False),
    "gravel": ("GravelPile.glb", 1.8, False, False),
    "soil": ("SoilPile.glb", 1.8, False, False),
    "rock": ("Rock.glb", 0.8, True, False),
    "grass": ("GrassTuft.glb", 0.3, False, False),
}
# Each level's site, placed in this order where there is room (the biggest first).
LEVEL_PROPS = ["building", "crane", "cabin", "toilet", "toilet", "container", "container", "pipes", "pallet",
               "pallet", "sand", "gravel", "soil", "lamp", "lamp", "lamp", "lamp", "sign", "sign", "sign",
               "rock", "rock", "rock", "rock"] + ["grass"] * 8


# The tower crane's thin lattice would stripe the ground with shadow 40 m long: it casts none.
SHADOWLESS = {"TowerCrane.glb": ("Slewing", "Trolley", "Hook")}
NO_SHADOW = {"MeshRenderer.castShadows": False}


def prop_objects(kind, id_, parent, x, z, yaw, y=0.0, scale=None):
    """A prop: a solid one is an object with the collider round its model (the model its
    child), anything else just the model."""
    model, _, solid, _ = PROPS[kind]
    if not solid:
        return [instance(id_, model, parent, at=(x, y, z), rot=(0, yaw, 0), scale=scale)]
    holder = {"id": id_, "name": kind.capitalize(), "parent": parent,
              "transform": {"position": r3((x, y, z)), "rotation": r3((0, yaw, 0))},
              "components": [box_collider(*model_box(model), scale or (1, 1, 1))]}
    if not yaw:
        del holder["transform"]["rotation"]
    model_obj = instance(id_ + "Model", model, id_, name="Model", scale=scale)
    if model in SHADOWLESS:
        model_obj["overrides"]["fields"] = NO_SHADOW
        model_obj["overrides"]["objects"] = {node: {"fields": NO_SHADOW} for node in SHADOWLESS[model]}
    return [holder, model_obj]


def dress_level(level, rnd):
    placed = []
    out = []
    parent = f"dressing{level.index}"
    out.append({"id": parent, "name": "Dressing", "parent": f"level{level.index}"})

    def room(x, z, r):
        return level.free(x, z, r) and all(math.hypot(x - px, z - pz) > r + pr + 1.5 for px, pz, pr in placed)

    # Candidate spots: along the route, both sides, 12 to 30 m out.
    candidates = []
    for a, b in zip(level.route, level.route[1:]):
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        if L < 1:
            continue
        ux, uz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        for k in range(int(L // 8) + 1):
            t = min(L, k * 8 + rnd.uniform(0, 4))
            for side in (-1, 1):
                off = rnd.uniform(12, 30)
                candidates.append((a[0] + ux * t - side * uz * off, a[1] + uz * t + side * ux * off))
    rnd.shuffle(candidates)
    counts = {}
    for kind in LEVEL_PROPS:
        r = PROPS[kind][1]
        for i, (x, z) in enumerate(candidates):
            if room(x, z, r):
                candidates.pop(i)
                placed.append((x, z, r))
                yaw = level.facing(x, z) if PROPS[kind][3] else rnd.choice((0, 90, 180, 270)) + rnd.uniform(-8, 8)
                if kind in ("rock", "grass", "sand", "gravel", "soil"):
                    yaw = rnd.uniform(0, 360)
                n = counts.get(kind, 0)
                counts[kind] = n + 1
                scale = None
                if kind == "rock":
                    s = rnd.uniform(0.7, 1.5)
                    scale = (s, s * rnd.uniform(0.7, 1.1), s)
                out += prop_objects(kind, f"dress{level.index}_{kind}{n}", parent, x, z, round(yaw, 1), scale=scale)
                break
    return out


def dress_shared(levels, rnd):
    """The berms' fences either side of their middles, the gate and the trees and rocks
    round the site: the same for every level."""
    out = [{"id": BLOCK, "name": "SiteDressing", "// ": "Written by tools/scenes/dress_site.py down to the first level root: edit that script and run it again."}]
    # Fence panels along the top of each berm, in runs either side of the middle.
    berm = levels[0].root
    top = 2.5
    for node, world in walk_world(berm):
        box = comp(node.data, "BoxCollider")
        if node.data.get("name") == "Berm0" and box:
            top = world[1] + box["fields"]["size"][1] / 2
    k = 0
    for side, (ax, az, yaw) in enumerate([(0, 96, 90), (0, -96, 90), (96, 0, 0), (-96, 0, 0)]):
        for i in range(-5, 6):
            if abs(i) < 2 and side == 1:
                continue  # the gate's gap
            along = i * 3.5
            x = ax + (along if yaw == 90 else 0)
            z = az + (along if yaw == 0 else 0)
            out.append(instance(f"fence{k}", "FencePanel.glb", BLOCK, at=(x, top, z), rot=(0, yaw, 0)))
            k += 1
    out.append(instance("siteGate", "Gate.glb", BLOCK, at=(0, top, -96), rot=(0, 0, 0)))
    # Trees, rocks and grass outside the berms.
    for i in range(36):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(104, 150)
        x, z = d * math.sin(a), d * math.cos(a)
        kind = "PineTree.glb" if i % 3 == 0 else "Tree.glb"
        s = rnd.uniform(0.8, 1.6)
        out.append(instance(f"tree{i}", kind, BLOCK, at=(x, -0.1, z), rot=(0, rnd.uniform(0, 360), 0), scale=(s, s, s)))
    for i in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(100, 125)
        s = rnd.uniform(1.0, 2.5)
        out.append(instance(f"outerRock{i}", "Rock.glb", BLOCK, at=(d * math.sin(a), -0.1, d * math.cos(a)),
                            rot=(0, rnd.uniform(0, 360), 0), scale=(s, s * 0.8, s)))
    return out


# ---- The machines ------------------------------------------------------------------

def dress_truck(scene, i):
    out = []
    truck = scene.find(f"truck{i}")
    data = without(truck.data, "MeshFilter", "MeshRenderer")
    vc = comp(data, "VehicleController")
    vc.setdefault("fields", {})["wheels"] = [f"@truck{i}Model/{w}" for w in WHEELS]
    truck.set(data)
    out.append(instance(f"truck{i}Model", "Truck.glb", f"truck{i}", name="Model"))

    load = scene.find(f"load{i}")
    if load is not None and LOADS[i]:
        load.set(without(load.data, "MeshFilter", "MeshRenderer"))
        for k, (model, at, rot, scale) in enumerate(LOADS[i]):
            out.append(instance(f"load{i}Model{k}", model, f"load{i}", at=at, rot=rot, scale=scale))

    # The dust over the bed: soft particles while it is switched on.
    dust = scene.find(f"dust{i}")
    for grain in list(dust.children or []):
        scene.remove(grain)
    data = without(dust.data, "ParticleSystem")
    data.setdefault("components", []).append(DUST)
    dust.set(data)

    # The pile that grows in the bed: from nothing to its full size.
    soil = scene.find(f"soil{i}")
    data = without(soil.data, "MeshFilter", "MeshRenderer")
    data["transform"]["scale"] = [0.01, 0.01, 0.01]
    track = comp(data, "AnimationTrack")
    track["fields"]["values"] = [[0.01, 0.01, 0.01], [1, 1, 1]]
    soil.set(data)
    out.append(instance(f"soil{i}Model", GROWN.get(i, "SoilPile.glb"), f"soil{i}", at=(0, -0.4, 0),
                        scale=(0.55, 0.45, 0.8)))
    return out


# The wheel loaders park beside the truck's pick-up place and, in the cut-scene, lift,
# roll up to the bed, tip the bucket over it, back off and lower. Where each parks, the way it
# faces, and how far it rolls to reach the bed.
# Each cut-scene's camera stands beside the loader, seeing its arms lift over the bed.
LOADERS = {
    "loader1": {"at": (-15.8, 0, 17.6), "yaw": 180, "roll": 4.2,
                "camera": "lifterCamera", "eye": (-25.0, 5.5, 16.5), "look": (-16.0, 2.0, 11.5)},
    "loader2": {"at": (24.6, 0, 11.2), "yaw": -90, "roll": 4.2,
                "camera": "lifterCamera1", "eye": (22.0, 5.5, 21.0), "look": (18.5, 2.0, 11.5)},
}


def look_at(eye, target):
    """The Euler turn (pitch down, yaw) of a camera at `eye` looking at `target`."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def dress_loader(scene, id_):
    spec = LOADERS[id_]
    node = scene.find(id_)
    data = without(node.data, "MeshFilter", "MeshRenderer", "AnimationTrack", "BoxCollider")
    data["transform"] = {"position": r3(spec["at"]), "rotation": r3((0, spec["yaw"], 0))}
    anim = comp(data, "Animator")
    anim.setdefault("fields", {})["defaultClip"] = "fill"
    yaw = math.radians(spec["yaw"])
    fwd = (math.sin(yaw) * spec["roll"], 0, math.cos(yaw) * spec["roll"])
    park = spec["at"]
    near = (park[0] + fwd[0], park[1], park[2] + fwd[2])
    # The arms are up before the machine is near the truck and come down only once it has
    # backed away, so that only the bucket ever reaches over the bed's side.
    tracks = [
        ("", "position", [0, 0.6, 2.2, 4.4, 5.6, 6.0], [park, park, near, near, park, park]),
        ("Model/FrontFrame/LoaderArms", "rotation", [0, 0.2, 1.4, 5.0, 5.8, 6.0], [(0, 0, 0), (0, 0, 0), (-52, 0, 0), (-52, 0, 0), (-10, 0, 0), (0, 0, 0)]),
        ("Model/FrontFrame/LoaderArms/LoaderBucket", "rotation", [0, 0.6, 1.4, 2.2, 2.8, 3.8, 4.4, 6.0],
         [(0, 0, 0), (-20, 0, 0), (-35, 0, 0), (-35, 0, 0), (55, 0, 0), (55, 0, 0), (0, 0, 0), (0, 0, 0)]),
    ]
    comps = [c for c in data["components"]]
    at = comps.index(anim) + 1
    for path, prop, times, values in tracks:
        comps.insert(at, {"type": "AnimationTrack", "fields": {"clip": "fill", "path": path, "property": prop,
                                                               "times": times, "values": [r3(v) for v in values]}})
        at += 1
    comps.insert(at, {"type": "AnimationTrack", "fields": {"clip": "fill", "path": "Model/FrontFrame/LoaderArms/LoaderBucket/Spill",
                                                          "property": "active", "times": [0, 2.6, 4.0],
                                                          "flags": [False, True, False]}})
    comps.append({"type": "BoxCollider", "fields": {"size": [2.3, 2.6, 4.4], "center": [0, 1.3, -0.2]}})
    data["components"] = comps
    node.set(data)
    camera = scene.find(spec["camera"])
    view = dict(camera.data)
    view["transform"] = {"position": r3(spec["eye"]), "rotation": look_at(spec["eye"], spec["look"])}
    camera.set(view)
    return [instance(f"{id_}Model", "WheelLoader.glb", id_, name="Model"),
            {"id": f"{id_}Spill", "name": "Spill", "parent": f"{id_}Model/LoaderBucket", "active": False,
             "transform": {"position": [0, -0.2, 0.5]}, "components": [SPILL]}]


EXCAVATOR_REFS = {
    "mainBody": "Body", "firstArm": "FirstArm", "firstArmShafit": "FirstArmShaft",
    "firstArmShaftHolder": "FirstArmShaftHolder", "secondArm": "SecondArm", "armShaft": "ArmShaft",
    "armShaftHolder": "ArmShaftHolder", "bucket": "Bucket", "bucketShafit": "BucketShaft",
    "bucketHolder": "BucketHolder",
}


def dress_excavator(scene):
    """The arm's controller turns the model's own pieces; the bucket's volume, its load
    and the dump volume hang under the model's bucket, where the boxes had them."""
    node = scene.find("excavator")
    for child in list(node.children or []):
        scene.remove(child)
    data = dict(node.data)
    data["name"] = "ExcavatorControls"
    ctrl = comp(data, "ExcivtorControllar")
    for field, piece in EXCAVATOR_REFS.items():
        ctrl["fields"][field] = f"@excavatorModel/{piece}"
    node.set(data)
    at = data["transform"]["position"]
    bucket = "excavatorModel/Bucket"
    return [
        instance("excavatorModel", "Excavator.glb", "level9", name="Excavator", at=at),
        {"id": "load9", "name": "Load", "parent": bucket, "active": False, "transform": {"position": [0, 0.45, 0]}},
        instance("load9Model", "SandPile.glb", "load9", at=(0, -0.42, 0.05), scale=(0.36, 0.3, 0.3)),
        {"id": "dumpTrigger", "name": "DumpTrigger", "tag": "Dropsand", "parent": bucket, "active": False,
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 6, 3], "center": [0, -3, 0]}}]},
        {"id": "bucket", "name": "BucketVolume", "tag": "Bucket", "parent": bucket,
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 0.8, 1.0]}},
                        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}]},
    ]


# ---- Obstacles, markers and the unloaded goods ---------------------------------------

def dress_obstacles(scene, i):
    """Crate-coloured obstacles become two pipe stacks side by side, white ones a row of
    two barriers; each collider is the box round what is drawn."""
    out = []
    level = scene.find(f"level{i}")
    for node in list(level.children):
        if not re.fullmatch(rf"obstacle{i}_\d+", node.id or ""):
            continue
        data = node.data
        mf = comp(data, "MeshFilter")
        kind = data.get("// kind")
        if mf is not None:
            kind = "barriers" if mf["fields"].get("color", [0])[0] > 0.8 else "pipes"
        data = without(data, "MeshFilter", "MeshRenderer")
        data["// kind"] = kind
        box = comp(data, "BoxCollider")
        y = data["transform"]["position"][1]
        if kind == "pipes":
            pieces = [("PipeStack.glb", (x, -y, 0), 0, None) for x in (-0.7, 0.7)]
        else:
            pieces = [("Barrier.glb", (0, -y, z), 0, None) for z in (-0.75, 0.75)]
            pieces += [("TrafficCone.glb", (0, -y, z), 0, None) for z in (-1.75, 1.75)]
        box["fields"] = box_collider(*group_box(pieces))["fields"]
        for k, (model, at, _, _) in enumerate(pieces):
            out.append(instance(f"{node.id}{'Cone' if 'Cone' in model else 'Model'}{k}", model, node.id, at=at))
        node.set(data)
    return out


# The on-foot level's broken machines are wheel loaders standing with their bucket down,
# each turned so that its side faces the way the worker comes.
BROKEN = {"machine7_0": 0, "machine7_1": 90}


def dress_broken_machines(scene):
    out = []
    for id_, yaw in BROKEN.items():
        node = scene.find(id_)
        data = without(node.data, "MeshFilter", "MeshRenderer")
        y = data["transform"]["position"][1]
        data["transform"]["rotation"] = [0, yaw, 0]
        pitches = {"LoaderArms": 14, "LoaderBucket": -10}
        comp(data, "BoxCollider")["fields"] = box_collider(*group_box([("WheelLoader.glb", (0, -y, 0), 0, pitches)]))["fields"]
        node.set(data)
        out.append(instance(f"{id_}Model", "WheelLoader.glb", id_, name="Model", at=(0, -y, 0),
                            objects={name: {"transform": {"rotation": [pitch, 0, 0]}} for name, pitch in pitches.items()}))
    return out


def dress_markers(scene):
    out = []
    for node in scene.all():
        tag = node.data.get("tag")
        if tag not in MARKERS or not comp(node.data, "BoxCollider"):
            continue
        box = comp(node.data, "BoxCollider")["fields"]
        size = box.get("size", [1, 1, 1])
        out.append({"id": f"{node.id}Marker", "name": "Marker", "parent": node.id,
                    "transform": {"position": [0, round(-size[1] / 2 + 0.04, 3), 0]},
                    "components": [{"type": "GroundMarker", "fields": {
                        "shape": "Ring", "radius": round(min(size[0], size[2]) * 0.42, 2), "color": MARKERS[tag],
                        "beaconHeight": 5}}]})
    return out


def dress_props(scene):
    """The goods the drop-off shows as unloaded: bricks on pallets."""
    out = []
    for k in range(3):
        node = scene.find(f"brickStack{k}")
        data = without(node.data, "MeshFilter", "MeshRenderer")
        node.set(data)
        y = data["transform"]["position"][1]
        out += [instance(f"brickStack{k}Pallet{j}", "BrickPallet.glb", f"brickStack{k}", at=(0, -y, z), rot=(0, 90 * j, 0))
                for j, z in enumerate((-0.45, 0.5))]
    return out


def main(argv):
    path = argv[1] if len(argv) > 1 else os.path.join(ROOT, "Scenes", "GamePlay.scene.json")
    scene = SceneLines.read(path)
    # The block of an earlier run goes first: it is written again whole.
    start = next((k for k, r in enumerate(scene.roots) if r.id == BLOCK), None)
    if start is not None:
        end = next(k for k, r in enumerate(scene.roots) if r.id == "level0")
        del scene.roots[start:end]
    # The machines first: the levels' keep-out areas are read from what they leave.
    block = []
    for i in range(LEVELS):
        block += dress_truck(scene, i)
    for id_ in LOADERS:
        block += dress_loader(scene, id_)
    block += dress_excavator(scene)
    for i in range(LEVELS):
        block += dress_obstacles(scene, i)
    block += dress_broken_machines(scene)
    block += dress_markers(scene)
    block += dress_props(scene)
    levels = [Level(scene, i) for i in range(LEVELS)]
    block = dress_shared(levels, random.Random(1)) + block
    for lv in levels:
        block += dress_level(lv, random.Random(100 + lv.index))
    first = next(k for k, r in enumerate(scene.roots) if r.id == "level0")
    scene.roots[first:first] = [Line(None, o, None) for o in block]
    scene.write(path)
    print(f"dress_site: {path}: {len(block)} objects in the dressing block")


if __name__ == "__main__":
    main(sys.argv)
