"""Site props and scenery. Origin on the ground at the prop's middle, facing +z."""
import math
import random

from kit import Model


def cone():
    m = Model("TrafficCone")
    m.root.box((0.4, 0.04, 0.4), at=(0, 0.02, 0), mat="black", bevel=0.02)
    m.root.cylinder(0.16, 0.66, at=(0, 0.37, 0), mat="safety_orange", segments=16, radius2=0.03)
    m.root.cylinder(0.117, 0.1, at=(0, 0.35, 0), mat="white", segments=16, radius2=0.094)
    m.root.cylinder(0.077, 0.07, at=(0, 0.52, 0), mat="white", segments=16, radius2=0.06)
    return m


def barrier():
    """A plastic road barrier block, red and white, 1.5 m long."""
    m = Model("Barrier")
    m.root.box((0.5, 0.3, 1.5), at=(0, 0.15, 0), mat="container_red", bevel=0.06)
    m.root.box((0.3, 0.55, 1.4), at=(0, 0.55, 0), mat="container_red", bevel=0.08, taper=(0.8, 0.95))
    m.root.box((0.26, 0.16, 1.42), at=(0, 0.62, 0), mat="white", bevel=0.04)
    return m


def fence():
    """A 3.5 m mesh fence panel on two concrete feet."""
    m = Model("FencePanel")
    for z in (-1.75, 1.75):
        m.root.box((0.25, 0.14, 0.65), at=(0, 0.07, z), mat="concrete", bevel=0.03)
        m.root.cylinder(0.025, 2.0, at=(0, 1.1, z), mat="steel", segments=8)
    for y in (0.15, 2.05):
        m.root.cylinder(0.02, 3.5, at=(0, y, 0), axis="z", mat="steel", segments=6)
    for k in range(1, 24):
        m.root.box((0.008, 1.9, 0.008), at=(0, 1.1, -1.75 + k * 3.5 / 24), mat="steel", bevel=0.0)
    for k in range(1, 12):
        m.root.box((0.008, 0.008, 3.5), at=(0, 0.15 + k * 1.9 / 12, 0), mat="steel", bevel=0.0)
    return m


def gate():
    """A site gate: two fence leaves, the right one on its hinge node."""
    m = Model("Gate")
    for x in (-2.0, 2.0):
        m.root.cylinder(0.06, 2.3, at=(x, 1.15, 0), mat="dark_steel", segments=10)
    leaf = m.part("Leaf", at=(2.0, 0, 0))
    leaf.box((3.9, 0.06, 0.06), at=(-1.95, 2.0, 0), mat="safety_orange", bevel=0.0)
    leaf.box((3.9, 0.06, 0.06), at=(-1.95, 0.25, 0), mat="safety_orange", bevel=0.0)
    leaf.box((0.06, 1.75, 0.06), at=(-3.9, 1.12, 0), mat="safety_orange", bevel=0.0)
    for k in range(1, 16):
        leaf.box((0.012, 1.75, 0.012), at=(-k * 3.9 / 16, 1.12, 0), mat="steel", bevel=0.0)
    leaf.box((1.0, 0.5, 0.02), at=(-1.95, 1.3, 0.03), mat="white", bevel=0.0)  # sign
    leaf.box((0.9, 0.1, 0.025), at=(-1.95, 1.3, 0.04), mat="container_red", bevel=0.0)
    return m


def container(colour="container_blue"):
    """A 20-foot shipping container: corrugated sides, doors at the back."""
    m = Model("Container")
    L, W, H = 6.06, 2.44, 2.59
    m.root.box((W, H, L), at=(0, H / 2, 0), mat=colour, bevel=0.03)
    for k in range(30):  # corrugations
        z = -L / 2 + 0.25 + k * (L - 0.5) / 29
        for x in (-W / 2, W / 2):
            m.root.box((0.05, H - 0.3, 0.09), at=(x, H / 2, z), mat=colour, bevel=0.0)
    for x in (-W / 2 + 0.04, W / 2 - 0.04):
        for z in (-L / 2 + 0.04, L / 2 - 0.04):
            m.root.box((0.16, H + 0.02, 0.16), at=(x, H / 2, z), mat="dark_steel", bevel=0.0)  # corner posts
    for x in (-0.6, 0.6):  # door bars and handles
        for dx in (-0.15, 0.15):
            m.root.cylinder(0.02, H - 0.2, at=(x + dx, H / 2, -L / 2 - 0.03), mat="steel", segments=6)
    m.root.box((0.02, H - 0.2, 0.02), at=(0, H / 2, -L / 2 - 0.02), mat="black", bevel=0.0)
    return m


def site_cabin():
    """The site office: a white portable cabin with windows, a door and steps."""
    m = Model("SiteCabin")
    L, W, H = 6.0, 2.5, 2.6
    m.root.box((W, 0.2, L), at=(0, 0.15, 0), mat="dark_steel", bevel=0.02)
    m.root.box((W, H - 0.25, L), at=(0, 0.25 + (H - 0.25) / 2, 0), mat="cabin_white", bevel=0.05)
    m.root.box((W + 0.1, 0.12, L + 0.1), at=(0, H + 0.05, 0), mat="steel", bevel=0.03)
    for z in (-1.8, 1.6):
        m.root.box((0.05, 0.9, 1.2), at=(W / 2 + 0.01, 1.55, z), mat="glass", bevel=0.0)
        m.root.box((0.06, 1.0, 1.3), at=(W / 2 - 0.005, 1.55, z), mat="dark_steel", bevel=0.01)
    m.root.box((0.05, 0.8, 1.0), at=(-W / 2 - 0.01, 1.55, 0), mat="glass", bevel=0.0)
    m.root.box((0.06, 2.0, 0.95), at=(W / 2 + 0.01, 1.25, -0.1), mat="container_blue", bevel=0.02)  # door
    m.root.box((0.08, 0.06, 0.12), at=(W / 2 + 0.06, 1.2, 0.25), mat="chrome", bevel=0.0)
    for k in range(2):
        m.root.box((0.35, 0.1, 1.1), at=(W / 2 + 0.25 + k * 0.35, 0.35 - k * 0.15, -0.1), mat="dark_steel", bevel=0.01)
    m.root.box((0.3, 0.3, 0.5), at=(-W / 2 - 0.15, 2.0, -2.2), mat="white", bevel=0.04)  # air conditioner
    m.root.box((0.5, 0.35, 0.02), at=(W / 2 + 0.04, 2.35, -0.1), mat="sign_blue", bevel=0.0)
    return m


def portable_toilet():
    m = Model("PortableToilet")
    m.root.box((1.15, 0.1, 1.15), at=(0, 0.05, 0), mat="dark_steel", bevel=0.02)
    m.root.box((1.1, 2.1, 1.1), at=(0, 1.15, 0), mat="container_blue", bevel=0.05)
    m.root.box((1.2, 0.18, 1.2), at=(0, 2.25, 0), mat="white", bevel=0.06, taper=(0.85, 0.85))
    m.root.box((0.8, 1.85, 0.04), at=(0, 1.1, 0.56), mat="container_blue", bevel=0.01)
    m.root.box((0.12, 0.06, 0.04), at=(0.3, 1.2, 0.6), mat="white", bevel=0.0)
    m.root.box((0.2, 0.08, 0.03), at=(0, 1.9, 0.58), mat="container_red", bevel=0.0)
    return m


def pallet(m, part, at=(0, 0, 0)):
    """A 1.2 by 0.8 m wooden pallet, 0.14 m high, drawn into `part`."""
    x0, y0, z0 = at
    for x in (-0.5, 0, 0.5):
        for z in (-0.35, 0, 0.35):
            part.box((0.14, 0.08, 0.1), at=(x0 + x, y0 + 0.04, z0 + z), mat="wood", bevel=0.01)
    for x in (-0.5, 0, 0.5):
        part.box((0.14, 0.025, 0.8), at=(x0 + x, y0 + 0.0925, z0), mat="wood", bevel=0.005)
    for k in range(7):
        part.box((1.2, 0.022, 0.1), at=(x0, y0 + 0.116, z0 - 0.35 + k * 0.7 / 6), mat="wood", bevel=0.005)


def bricks_on_pallet():
    """The bricks load: a pallet stacked with eight courses of bricks, banded."""
    m = Model("BrickPallet")
    pallet(m, m.root)
    bricks = m.part("Bricks", at=(0, 0.13, 0))
    bx, by, bz = 0.215, 0.065, 0.1025
    nx, nz = 5, 7
    for course in range(8):
        shift = 0.05 if course % 2 else -0.05  # courses laid half-offset
        for i in range(nx):
            for j in range(nz):
                at = (-0.5 * bx * (nx - 1) + i * bx + shift, by / 2 + course * by, -0.5 * bz * (nz - 1) + j * bz)
                bricks.box((bx - 0.006, by - 0.004, bz - 0.006), at=at, mat="brick", bevel=0.0)
    for x in (-0.3, 0.3):
        bricks.box((0.02, 8 * by + 0.01, 0.74), at=(x, 4 * by, 0), mat="black", bevel=0.0)  # straps
    return m


def pile(name, colour, seed, stones=None):
    """A heap of loose stuff, a lumpy mound 3 m across and 1.2 m high."""
    m = Model(name)
    m.root.sphere(1.5, at=(0, 0, 0), mat=colour, scale=(1.0, 0.8, 1.0), subdivisions=3, jitter=0.06, seed=seed)
    rnd = random.Random(seed)
    for k in range(14 if stones else 0):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(1.2, 1.8)
        m.root.sphere(rnd.uniform(0.06, 0.14), at=(r * math.cos(a), 0.03, r * math.sin(a)), mat=stones,
                      subdivisions=0, jitter=0.2, seed=seed + k)
    return m


def pipes():
    """A stack of six drainage pipes, 3 m long, on timber bearers: three, two, one."""
    m = Model("PipeStack")
    for z in (-1.0, 1.0):
        m.root.box((1.6, 0.1, 0.1), at=(0, 0.05, z), mat="wood", bevel=0.01)
    r = 0.22
    for level, count in enumerate((3, 2, 1)):
        y = 0.1 + r + level * r * math.sqrt(3)
        for i in range(count):
            x = (i - (count - 1) / 2) * 2 * r
            m.root.cylinder(r, 3.0, at=(x, y, 0), axis="z", mat="pipe_orange", segments=16)
            m.root.cylinder(r * 0.8, 3.02, at=(x, y, 0), axis="z", mat="black", segments=16)
    return m


def lamp():
    """A site floodlight on a 4 m pole with a ballast foot."""
    m = Model("FloodLight")
    m.root.box((0.8, 0.3, 0.8), at=(0, 0.15, 0), mat="concrete", bevel=0.04)
    m.root.cylinder(0.06, 4.0, at=(0, 2.3, 0), mat="steel", segments=10)
    head = m.part("LampHead", at=(0, 4.25, 0), pitch=20)
    head.box((0.7, 0.08, 0.08), at=(0, 0, 0), mat="dark_steel", bevel=0.0)
    for x in (-0.25, 0.25):
        head.box((0.4, 0.32, 0.16), at=(x, 0.05, 0.1), mat="dark_steel", bevel=0.03)
        head.box((0.34, 0.26, 0.02), at=(x, 0.05, 0.185), mat="headlight", bevel=0.0)
    return m


def sign():
    """A site sign board on two posts."""
    m = Model("SiteSign")
    for x in (-0.7, 0.7):
        m.root.box((0.08, 2.0, 0.08), at=(x, 1.0, 0), mat="steel", bevel=0.01)
    m.root.box((1.7, 0.9, 0.04), at=(0, 1.5, 0.05), mat="white", bevel=0.02)
    m.root.box((1.6, 0.2, 0.01), at=(0, 1.8, 0.075), mat="sign_blue", bevel=0.0)
    for k in range(3):
        m.root.box((0.25, 0.25, 0.01), at=(-0.55 + k * 0.55, 1.35, 0.075), mat="amber" if k == 1 else "sign_blue",
                   bevel=0.0, roll=45 if k == 1 else 0)
    return m


def tree(seed=1):
    """A broadleaf tree, 5 m: a tapering trunk and three faceted crowns."""
    m = Model("Tree")
    rnd = random.Random(seed)
    m.root.cylinder(0.18, 2.6, at=(0, 1.3, 0), mat="bark", segments=8, radius2=0.12)
    for k, (x, y, z, r) in enumerate([(0, 3.3, 0, 1.4), (0.7, 2.9, 0.3, 0.9), (-0.5, 3.9, -0.3, 1.0)]):
        m.root.sphere(r, at=(x, y, z), mat="leaf" if k != 1 else "leaf_dark", subdivisions=1, jitter=0.15,
                      seed=rnd.randrange(1000))
    return m


def pine(seed=2):
    m = Model("PineTree")
    m.root.cylinder(0.14, 1.4, at=(0, 0.7, 0), mat="bark", segments=8, radius2=0.1)
    for k in range(3):
        m.root.cylinder(1.4 - k * 0.35, 1.8, at=(0, 1.8 + k * 1.1, 0), mat="leaf_dark", segments=9, radius2=0.05)
    return m


def rock(seed=3):
    m = Model("Rock")
    m.root.sphere(0.6, at=(0, 0.3, 0), mat="rock", scale=(1.25, 0.8, 1.0), subdivisions=2, jitter=0.12, seed=seed)
    return m


def grass_tuft(seed=4):
    m = Model("GrassTuft")
    rnd = random.Random(seed)
    for k in range(9):
        a = k * 40
        m.root.box((0.03, 0.35, 0.01), at=(0.08 * math.cos(math.radians(a)), 0.15, 0.08 * math.sin(math.radians(a))),
                   mat="leaf" if k % 2 else "leaf_dark", bevel=0.0, pitch=rnd.uniform(-25, 25), yaw=a,
                   taper=(0.2, 1.0))
    return m


def lattice(part, bottom, top, width, bays, mat="machine_yellow", bar=0.08):
    """A square lattice mast from `bottom` to `top` (y), `width` across, in `bays` bays."""
    h = (top - bottom) / bays
    diagonal = math.degrees(math.atan2(width, h))
    for x in (-width / 2, width / 2):
        for z in (-width / 2, width / 2):
            part.box((bar, top - bottom, bar), at=(x, (top + bottom) / 2, z), mat=mat, bevel=0.0)
    for k in range(bays):
        y = bottom + (k + 0.5) * h
        length = math.hypot(width, h)
        for z in (-width / 2, width / 2):  # a diagonal on each face, alternating
            part.box((bar * 0.6, length, bar * 0.6), at=(0, y, z), mat=mat, bevel=0.0, roll=diagonal * (1 if k % 2 else -1))
        for x in (-width / 2, width / 2):
            part.box((bar * 0.6, length, bar * 0.6), at=(x, y, 0), mat=mat, bevel=0.0, pitch=diagonal * (1 if k % 2 else -1))
        part.box((width, bar * 0.6, bar * 0.6), at=(0, bottom + k * h, -width / 2), mat=mat, bevel=0.0)
        part.box((width, bar * 0.6, bar * 0.6), at=(0, bottom + k * h, width / 2), mat=mat, bevel=0.0)


def tower_crane():
    """A 30 m tower crane: ballast base, lattice mast, a slewing top with cab, jib and
    counter-jib, and a trolley with its hook (the top turns on the node Slewing)."""
    m = Model("TowerCrane")
    m.root.box((5.0, 1.0, 5.0), at=(0, 0.5, 0), mat="concrete", bevel=0.05)
    lattice(m.root, 1.0, 30.0, 1.8, 12)
    top = m.part("Slewing", at=(0, 30.0, 0))
    top.box((2.2, 0.6, 2.2), at=(0, 0.3, 0), mat="machine_yellow", bevel=0.05)
    top.box((1.4, 1.6, 1.6), at=(1.6, -0.4, 1.0), mat="machine_yellow", bevel=0.06)  # cab
    top.box((0.04, 0.9, 1.3), at=(2.31, -0.2, 1.0), mat="glass", bevel=0.0)
    top.box((1.3, 0.9, 0.04), at=(1.6, -0.2, 1.81), mat="glass", bevel=0.0)
    for x in (-0.5, 0.5):  # jib chords, 40 m forward, and the counter-jib, 12 m back
        top.box((0.1, 0.1, 40.0), at=(x, 0.7, 21.0), mat="machine_yellow", bevel=0.0)
        top.box((0.1, 0.1, 12.0), at=(x, 0.7, -6.5), mat="machine_yellow", bevel=0.0)
    top.box((0.1, 0.1, 40.0), at=(0, 1.7, 21.0), mat="machine_yellow", bevel=0.0)
    for k in range(20):
        z = 1.0 + k * 2.0
        top.box((1.0, 0.06, 0.06), at=(0, 0.7, z), mat="machine_yellow", bevel=0.0)
        for x in (-0.25, 0.25):
            top.box((0.05, 1.1, 0.05), at=(x, 1.2, z + 1.0), mat="machine_yellow", bevel=0.0,
                    pitch=40 if k % 2 else -40)
    top.box((2.0, 1.6, 2.5), at=(0, 0.0, -11.0), mat="concrete", bevel=0.05)  # counterweights
    lattice(top, 0.6, 6.0, 1.0, 2)  # the tower head
    for z in (20.0, -6.0):  # pendant ties from the head
        length = math.hypot(5.0, abs(z))
        top.box((0.04, 0.04, length), at=(0, 3.6, z / 2), mat="steel", bevel=0.0,
                pitch=math.degrees(math.atan2(5.0, abs(z))) * (1 if z > 0 else -1))
    trolley = m.part("Trolley", top, at=(0, 0.6, 24.0))
    trolley.box((1.2, 0.3, 1.0), mat="dark_steel", bevel=0.03)
    trolley.cylinder(0.02, 12.0, at=(0, -6.0, 0), mat="steel", segments=4)
    hook = m.part("Hook", trolley, at=(0, -12.0, 0))
    hook.box((0.5, 0.5, 0.3), at=(0, 0, 0), mat="safety_orange", bevel=0.05)
    hook.cylinder(0.12, 0.3, at=(0, -0.4, 0), axis="x", mat="dark_steel", segments=10)
    return m


def building_frame():
    """A building going up: three concrete floors on columns, brick walls half laid on the
    ground floor, scaffold along the front, 12 by 8 m."""
    m = Model("BuildingFrame")
    W, D, H = 12.0, 8.0, 3.2
    for level in range(4):
        m.root.box((W, 0.25, D), at=(0, level * H + 0.125, 0), mat="concrete", bevel=0.03)
    for level in range(3):
        for x in (-W / 2 + 0.3, -W / 6, W / 6, W / 2 - 0.3):
            for z in (-D / 2 + 0.3, 0, D / 2 - 0.3):
                m.root.box((0.35, H - 0.25, 0.35), at=(x, level * H + 0.25 + (H - 0.25) / 2, z), mat="concrete",
                           bevel=0.02)
    for k in range(10):  # a wall, brick courses going up towards one end
        height = 0.3 + 2.6 * (1 - k / 10)
        m.root.box((W / 10 - 0.02, height, 0.22), at=(-W / 2 + (k + 0.5) * W / 10, 0.25 + height / 2, -D / 2 + 0.15),
                   mat="brick", bevel=0.0)
    for x in (-W / 2, -W / 4, 0, W / 4, W / 2):  # scaffold standards and ledgers
        for z in (D / 2 + 0.4, D / 2 + 1.4):
            m.root.cylinder(0.03, 3 * H, at=(x, 1.5 * H, z), mat="steel", segments=6)
    for y in range(1, 10):
        for z in (D / 2 + 0.4, D / 2 + 1.4):
            m.root.cylinder(0.025, W, at=(0, y * H / 3, z), axis="x", mat="steel", segments=6)
    for level in range(1, 3):
        m.root.box((W, 0.05, 1.0), at=(0, level * H, D / 2 + 0.9), mat="wood", bevel=0.0)  # boards
    for x in (-W / 2 + 0.3, W / 2 - 0.3):  # starter bars sticking out of the top floor
        for z in (-D / 2 + 0.3, D / 2 - 0.3):
            m.root.cylinder(0.015, 1.0, at=(x, 3 * H + 0.75, z), mat="rust", segments=4)
    return m
