"""The machines: the loader truck, the excavator and the cut-scenes' wheel loader.

Node names and pivots are what the game turns: the truck's wheels (WheelFL, WheelFR,
WheelRL, WheelRR, pivot at the axle, in the order of the vehicle's wheelPositions) and
the excavator's pieces, the nodes the arm's controller of the last level turns (each arm
piece's origin at its hinge, at the rest turn the controller's limits count from).
Numbers are the game's axes (see kit.py).
"""
import math

from kit import Model

# The truck's wheels: the vehicle's default suspension tops (+-0.9, 0.3, +-1.4) less the
# rest length 0.35 give the axle; radius 0.45.
WHEELS = {"WheelFL": (-0.9, 1.4), "WheelFR": (0.9, 1.4), "WheelRL": (-0.9, -1.4), "WheelRR": (0.9, -1.4)}
AXLE_Y = -0.05
WHEEL_RADIUS = 0.45


def ring(radius, degrees, x=0.0):
    """A point on a circle about the x axis (an axle), `degrees` from straight up."""
    a = math.radians(degrees)
    return (x, radius * math.cos(a), radius * math.sin(a))


def wheel(m, name, x, z, radius=WHEEL_RADIUS, width=0.36, paint="machine_yellow"):
    """A wheel node at its axle with a tyre and a rim, each its own node."""
    node = m.part(name, at=(x, AXLE_Y, z))
    side = 1 if x > 0 else -1
    tyre = m.part("Tyre" + name[5:], node)
    tyre.cylinder(radius, width, axis="x", mat="rubber", segments=20)
    # Tread blocks round the tyre, every other one set across.
    for a in range(0, 360, 20):
        tyre.box((width * 0.9, 0.07, 0.12), at=ring(radius - 0.005, a), mat="rubber", bevel=0.01, pitch=a)
    rim = m.part("Rim" + name[5:], node)
    rim.cylinder(radius * 0.62, width + 0.02, axis="x", mat=paint, segments=14)
    rim.cylinder(radius * 0.22, width + 0.08, at=(side * 0.02, 0, 0), axis="x", mat="chrome", segments=10)
    for a in range(0, 360, 60):  # wheel nuts
        rim.box((0.05, 0.04, 0.04), at=ring(radius * 0.3, a, side * (width / 2 + 0.03)), mat="chrome", bevel=0.0, pitch=a)
    return node


def truck():
    m = Model("Truck")
    chassis = m.part("Chassis")
    chassis.box((1.1, 0.25, 4.4), at=(0, 0.05, 0), mat="dark_steel", bevel=0.03)
    chassis.box((2.1, 0.28, 0.22), at=(0, 0.0, 2.2), mat="dark_steel", bevel=0.05)  # front bumper
    chassis.box((2.0, 0.2, 0.15), at=(0, 0.05, -2.2), mat="dark_steel", bevel=0.03)  # rear bumper
    chassis.cylinder(0.22, 0.9, at=(-0.72, 0.05, 0.35), axis="z", mat="chrome", segments=12)  # fuel tank
    chassis.box((0.4, 0.35, 0.5), at=(0.72, 0.05, 0.4), mat="dark_steel", bevel=0.04)  # battery box
    for x in (-0.9, 0.9):  # rear mudguards (the cab covers the front wheels)
        chassis.box((0.5, 0.06, 1.15), at=(x, 0.5, -1.4), mat="truck_orange", bevel=0.02)
    for x in (-0.75, 0.75):
        tail = m.part("TaillightL" if x < 0 else "TaillightR", chassis, at=(x, 0.05, -2.29))
        tail.box((0.3, 0.12, 0.04), mat="taillight", bevel=0.01)

    cab = m.part("Cab", at=(0, 0.2, 1.6))
    cab.box((2.0, 0.75, 1.2), at=(0, 0.35, 0), mat="truck_orange", bevel=0.08)
    cab.box((2.0, 0.8, 1.1), at=(0, 1.12, -0.05), mat="truck_orange", bevel=0.1, taper=(0.94, 0.85))
    cab.box((1.74, 0.62, 0.04), at=(0, 1.12, 0.5), mat="glass", bevel=0.0, pitch=-12)  # windscreen
    for x in (-1.0, 1.0):
        cab.box((0.04, 0.5, 0.7), at=(x * 0.985, 1.14, 0.0), mat="glass", bevel=0.0)  # side windows
        cab.box((0.06, 0.3, 0.18), at=(x * 1.16, 1.0, 0.42), mat="dark_steel", bevel=0.02)  # mirrors
        cab.box((0.2, 0.04, 0.04), at=(x * 1.06, 1.0, 0.42), mat="dark_steel", bevel=0.0)
    cab.box((1.3, 0.35, 0.04), at=(0, 1.15, -0.6), mat="glass", bevel=0.0)  # rear window
    cab.box((1.1, 0.35, 0.05), at=(0, 0.42, 0.61), mat="dark_steel", bevel=0.02)  # grille
    for k in range(4):
        cab.box((1.0, 0.03, 0.02), at=(0, 0.3 + k * 0.08, 0.64), mat="chrome", bevel=0.0)
    cab.box((1.6, 0.1, 0.3), at=(0, 1.56, 0.3), mat="dark_steel", bevel=0.03)  # sun visor
    cab.cylinder(0.09, 0.14, at=(0, 1.6, -0.3), mat="amber", segments=10)  # beacon
    cab.box((0.08, 0.08, 0.08), at=(0.4, 1.6, 0.0), mat="dark_steel", bevel=0.0)
    for x in (-0.72, 0.72):
        lamp = m.part("HeadlightL" if x < 0 else "HeadlightR", cab, at=(x, 0.42, 0.61))
        lamp.box((0.34, 0.18, 0.05), mat="headlight", bevel=0.02)
        lamp.box((0.12, 0.06, 0.04), at=(x * 0.3, -0.14, 0), mat="amber", bevel=0.01)  # indicator

    # The bed tips about its rear hinge; its floor top is where the load sits (0.9 up).
    bed = m.part("Bed", at=(0, 0.55, -2.1))
    bed.box((2.0, 0.1, 2.75), at=(0, 0.3, 1.33), mat="machine_yellow", bevel=0.02)
    for x in (-0.98, 0.98):
        bed.box((0.08, 0.62, 2.75), at=(x, 0.62, 1.33), mat="machine_yellow", bevel=0.02)
        for z in (0.3, 1.0, 1.7, 2.4):  # ribs
            bed.box((0.05, 0.55, 0.08), at=(x * 1.03, 0.6, z), mat="machine_yellow", bevel=0.01)
    bed.box((2.04, 0.9, 0.1), at=(0, 0.75, 2.7), mat="machine_yellow", bevel=0.02)  # headboard
    bed.box((2.04, 0.1, 0.5), at=(0, 1.2, 2.9), mat="machine_yellow", bevel=0.02)  # cab guard
    bed.box((2.0, 0.58, 0.07), at=(0, 0.62, -0.02), mat="machine_yellow", bevel=0.02)  # tailgate
    for x in (-0.45, 0.45):
        bed.box((0.12, 0.18, 2.6), at=(x, 0.16, 1.35), mat="dark_steel", bevel=0.01)  # subframe
    bed.cylinder(0.06, 2.0, at=(0, 0.0, 0.0), axis="x", mat="dark_steel", segments=8)  # hinge pin

    for name, (x, z) in WHEELS.items():
        wheel(m, name, x, z)
    return m


# The excavator's pieces: (name, parent, position, rest pitch).
EXCAVATOR_PIECES = [
    ("Tracks", None, (0, 0.5, 0), 0),
    ("Body", None, (0, 1.2, 0), 0),
    ("Cab", "Body", (0, 0.4, -0.6), 0),
    ("FirstArm", "Body", (0, 0.8, 0.8), -20),
    ("FirstArmShaft", "FirstArm", (0, -0.4, 0.3), 0),
    ("FirstArmShaftHolder", "FirstArm", (0, -0.4, 1.6), -19),
    ("SecondArm", "FirstArm", (0, 0, 4), 0),
    ("ArmShaft", "SecondArm", (0, 0.35, 0.2), 0),
    ("ArmShaftHolder", "SecondArm", (0, 0.35, 1.4), 0),
    ("Bucket", "SecondArm", (0, 0, 3), 0),
    ("BucketShaft", "SecondArm", (0, 0.3, 1.8), 4.75),
    ("BucketHolder", "SecondArm", (0, 0.25, 2.7), 0),
]


def excavator():
    m = Model("Excavator")
    p = {}
    for name, parent, at, pitch in EXCAVATOR_PIECES:
        p[name] = m.part(name, p.get(parent), at=at, pitch=pitch)

    t = p["Tracks"]  # the undercarriage, centred half a metre up
    t.box((1.3, 0.4, 1.8), at=(0, 0.05, 0), mat="dark_steel", bevel=0.06)
    t.cylinder(0.75, 0.14, at=(0, 0.3, 0), mat="dark_steel", segments=20)  # slew ring
    for x in (-0.98, 0.98):
        t.box((0.62, 0.7, 2.6), at=(x, 0, 0), mat="rubber", bevel=0.04)
        for z in (-1.3, 1.3):
            t.cylinder(0.35, 0.62, at=(x, 0, z), axis="x", mat="rubber", segments=14)
            t.cylinder(0.26, 0.66, at=(x, 0, z), axis="x", mat="machine_yellow", segments=12)
        t.box((0.66, 0.42, 2.3), at=(x, 0.02, 0), mat="machine_yellow", bevel=0.05)  # track frame
        for k in range(5):
            t.cylinder(0.1, 0.7, at=(x, -0.26, -0.9 + k * 0.45), axis="x", mat="dark_steel", segments=8)
        for k in range(22):  # grousers on top and bottom runs
            z = -1.3 + k * (2.6 / 21)
            t.box((0.64, 0.05, 0.06), at=(x, 0.36, z), mat="dark_steel", bevel=0.0)
            t.box((0.64, 0.05, 0.06), at=(x, -0.36, z), mat="dark_steel", bevel=0.0)

    b = p["Body"]  # the house that turns on the slew ring
    b.box((2.5, 0.8, 2.7), at=(0, 0.3, -0.35), mat="machine_yellow", bevel=0.08)
    b.box((2.5, 0.75, 0.7), at=(0, 0.35, -1.75), mat="machine_yellow", bevel=0.22)  # counterweight
    b.box((1.3, 0.4, 1.5), at=(0.55, 0.85, -0.95), mat="machine_yellow", bevel=0.1)  # engine hood
    b.cylinder(0.06, 0.5, at=(0.9, 1.25, -1.2), mat="dark_steel", segments=8)  # exhaust
    for k in range(5):
        b.box((1.0, 0.02, 0.06), at=(0.55, 1.06, -1.45 + k * 0.2), mat="dark_steel", bevel=0.0)  # louvres
    b.box((0.7, 0.35, 0.9), at=(0, 0.95, 0.75), mat="machine_yellow", bevel=0.06)  # boom foot
    b.box((2.52, 0.06, 0.06), at=(0, 0.7, 1.0), mat="dark_steel", bevel=0.0)
    b.box((0.8, 0.2, 0.02), at=(0, 0.55, -2.11), mat="taillight", bevel=0.0)

    c = p["Cab"]  # the operator's cab, front left of the house
    c.box((0.95, 1.55, 1.35), at=(-0.72, 0.95, 1.05), mat="machine_yellow", bevel=0.06, taper=(0.97, 0.92))
    c.box((0.82, 1.05, 0.04), at=(-0.72, 1.15, 1.72), mat="glass", bevel=0.0, pitch=-6)
    c.box((0.04, 0.95, 1.05), at=(-1.2, 1.15, 1.05), mat="glass", bevel=0.0)
    c.box((0.04, 0.95, 1.05), at=(-0.24, 1.15, 1.05), mat="glass", bevel=0.0)
    c.box((0.82, 0.6, 0.04), at=(-0.72, 1.3, 0.37), mat="glass", bevel=0.0)
    c.box((1.0, 0.06, 1.4), at=(-0.72, 1.75, 1.05), mat="dark_steel", bevel=0.02)  # roof guard
    c.cylinder(0.08, 0.12, at=(-0.72, 1.84, 0.6), mat="amber", segments=10)
    c.box((0.22, 0.12, 0.06), at=(-0.72, 1.7, 1.77), mat="headlight", bevel=0.02)

    a1 = p["FirstArm"]  # the boom, bent like a banana, from its foot to the stick's pin
    a1.cylinder(0.26, 0.6, axis="x", mat="dark_steel", segments=12)
    a1.box((0.46, 0.6, 2.5), at=(0, 0.2, 1.2), mat="machine_yellow", bevel=0.07, pitch=-9)
    a1.box((0.42, 0.5, 1.9), at=(0, 0.25, 3.05), mat="machine_yellow", bevel=0.07, pitch=12)
    a1.cylinder(0.2, 0.5, at=(0, 0, 4), axis="x", mat="dark_steel", segments=12)
    a1.box((0.5, 0.15, 0.4), at=(0, -0.3, 1.6), mat="machine_yellow", bevel=0.03)  # cylinder lug
    a1.box((0.3, 0.25, 0.35), at=(0, 0.55, 1.9), mat="machine_yellow", bevel=0.03)

    def cylinder_barrel(part, length, radius):
        part.cylinder(radius * 1.3, 0.3, axis="x", mat="dark_steel", segments=10)  # eye
        part.cylinder(radius, length, at=(0, 0, length / 2), axis="z", mat="machine_yellow", segments=12)
        part.cylinder(radius * 1.15, 0.12, at=(0, 0, length - 0.06), axis="z", mat="dark_steel", segments=12)

    def cylinder_rod(part, length, radius):
        part.cylinder(radius, length, at=(0, 0, length / 2), axis="z", mat="chrome", segments=10)
        part.cylinder(radius * 2.2, 0.26, at=(0, 0, length), axis="x", mat="dark_steel", segments=10)

    cylinder_barrel(p["FirstArmShaft"], 1.4, 0.11)
    cylinder_rod(p["FirstArmShaftHolder"], 1.0, 0.055)

    a2 = p["SecondArm"]  # the stick
    a2.cylinder(0.18, 0.42, axis="x", mat="dark_steel", segments=12)
    a2.box((0.36, 0.5, 3.2), at=(0, 0.05, 1.45), mat="machine_yellow", bevel=0.06, taper=(1.0, 0.9))
    a2.cylinder(0.14, 0.44, at=(0, 0, 3), axis="x", mat="dark_steel", segments=10)
    cylinder_barrel(p["ArmShaft"], 1.2, 0.09)
    cylinder_rod(p["ArmShaftHolder"], 0.8, 0.045)

    k = p["Bucket"]  # a digging bucket, open on top, hung from its pin
    k.cylinder(0.12, 0.9, axis="x", mat="dark_steel", segments=10)
    k.box((1.2, 0.08, 1.0), at=(0, -0.4, 0.05), mat="machine_yellow", bevel=0.02)  # floor
    k.box((1.2, 0.8, 0.08), at=(0, 0, -0.45), mat="machine_yellow", bevel=0.02)  # back
    for x in (-0.6, 0.6):
        k.box((0.06, 0.8, 1.0), at=(x, 0, 0.05), mat="machine_yellow", bevel=0.02, taper=(1, 0.8))
    k.box((1.2, 0.22, 0.08), at=(0, -0.3, 0.52), mat="dark_steel", bevel=0.02)  # cutting edge
    for i in range(5):
        k.box((0.1, 0.07, 0.2), at=(-0.48 + i * 0.24, -0.38, 0.64), mat="dark_steel", bevel=0.01, taper=(0.6, 0.7))
    for x in (-0.22, 0.22):
        k.box((0.06, 0.4, 0.3), at=(x, 0.35, -0.3), mat="dark_steel", bevel=0.02)  # hanger ears
    cylinder_rod(p["BucketShaft"], 1.0, 0.04)
    p["BucketHolder"].box((0.3, 0.1, 0.45), at=(0, 0, 0.2), mat="dark_steel", bevel=0.02)
    return m


def wheel_loader():
    """The cut-scenes' front loader: articulated frame, big tyres, a bucket on two arms."""
    m = Model("WheelLoader")
    rear = m.part("RearFrame", at=(0, 0.9, -0.9))
    rear.box((1.9, 0.9, 2.2), at=(0, 0.2, 0), mat="machine_yellow", bevel=0.12)
    rear.box((2.0, 0.7, 0.5), at=(0, 0.1, -1.25), mat="machine_yellow", bevel=0.2)  # counterweight
    rear.box((1.3, 1.5, 1.3), at=(0, 1.35, 0.5), mat="machine_yellow", bevel=0.06, taper=(0.95, 0.9))  # cab
    rear.box((1.2, 1.0, 0.04), at=(0, 1.55, 1.16), mat="glass", bevel=0.0, pitch=-5)
    for x in (-0.66, 0.66):
        rear.box((0.04, 0.9, 1.05), at=(x, 1.55, 0.5), mat="glass", bevel=0.0)
    rear.box((1.4, 0.06, 1.4), at=(0, 2.12, 0.5), mat="dark_steel", bevel=0.02)
    rear.cylinder(0.07, 0.5, at=(0.6, 0.9, -0.6), mat="dark_steel", segments=8)
    rear.cylinder(0.08, 0.12, at=(0, 2.2, 0.3), mat="amber", segments=10)
    front = m.part("FrontFrame", at=(0, 0.9, 0.9))
    front.box((1.2, 0.7, 1.6), at=(0, 0, 0.3), mat="machine_yellow", bevel=0.08)
    arms = m.part("LoaderArms", front, at=(0, 0.6, 0.2))
    for x in (-0.55, 0.55):
        arms.box((0.18, 0.3, 2.2), at=(x, -0.3, 1.0), mat="machine_yellow", bevel=0.05, pitch=18)
    arms.box((1.3, 0.2, 0.2), at=(0, -0.5, 1.2), mat="machine_yellow", bevel=0.04)
    bucket = m.part("LoaderBucket", arms, at=(0, -1.0, 2.1))
    bucket.box((2.3, 0.08, 1.0), at=(0, -0.4, 0.3), mat="machine_yellow", bevel=0.02)
    bucket.box((2.3, 0.9, 0.08), at=(0, 0.0, -0.2), mat="machine_yellow", bevel=0.02, pitch=-15)
    for x in (-1.15, 1.15):
        bucket.box((0.06, 0.8, 1.0), at=(x, -0.05, 0.25), mat="machine_yellow", bevel=0.02, taper=(1, 0.6))
    bucket.box((2.3, 0.05, 0.2), at=(0, -0.42, 0.85), mat="dark_steel", bevel=0.01)
    for name, (x, z) in {"WheelFL": (-0.95, 1.1), "WheelFR": (0.95, 1.1), "WheelRL": (-0.95, -1.1),
                         "WheelRR": (0.95, -1.1)}.items():
        node = wheel(m, name, x, z, radius=0.7, width=0.5)
        node.at = (x, 0.7, z)
    return m
