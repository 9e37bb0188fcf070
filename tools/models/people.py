"""The people of the site: the worker in hard hat and hi-vis vest, with Idle and Walk
clips (rigid limbs turning at the hips and shoulders, no skinning), the repair worker in
blue overalls, and the inspector in a white hat and a shirt. Origin at the feet, facing forward (+z), 1.8 m tall."""
import math

from kit import Model, clip

FPS = 24


def person(name, hat="safety_orange", vest="hivis_yellow", trousers="denim", sleeves="denim"):
    m = Model(name)
    hips = m.part("Hips", at=(0, 0.95, 0))
    hips.box((0.36, 0.2, 0.22), at=(0, 0.0, 0), mat=trousers, bevel=0.04)
    torso = m.part("Torso", hips, at=(0, 0.08, 0))
    torso.box((0.42, 0.58, 0.24), at=(0, 0.3, 0), mat=vest, bevel=0.06, taper=(1.05, 1.0))
    for y in (0.18, 0.34):  # reflective bands
        torso.box((0.435, 0.035, 0.255), at=(0, y, 0), mat="reflective", bevel=0.0)
    torso.box((0.2, 0.06, 0.03), at=(0, 0.52, 0.12), mat=sleeves, bevel=0.0)  # shirt collar
    head = m.part("Head", torso, at=(0, 0.62, 0))
    head.box((0.1, 0.08, 0.1), at=(0, 0.02, 0), mat="skin", bevel=0.02)  # neck
    head.box((0.2, 0.24, 0.22), at=(0, 0.16, 0), mat="skin", bevel=0.07)
    head.box((0.035, 0.035, 0.02), at=(-0.05, 0.19, 0.11), mat="black", bevel=0.0)  # eyes
    head.box((0.035, 0.035, 0.02), at=(0.05, 0.19, 0.11), mat="black", bevel=0.0)
    head.sphere(0.14, at=(0, 0.28, 0), mat=hat, scale=(1.0, 0.75, 1.1), subdivisions=2)
    head.cylinder(0.165, 0.025, at=(0, 0.265, 0.02), mat=hat, segments=16)  # brim
    head.box((0.03, 0.04, 0.26), at=(0, 0.37, 0), mat=hat, bevel=0.01)  # ridge
    for side, x in (("L", -0.27), ("R", 0.27)):
        arm = m.part("Arm" + side, torso, at=(x, 0.52, 0))
        arm.box((0.13, 0.3, 0.13), at=(0, -0.13, 0), mat=vest, bevel=0.04)  # shoulder and sleeve
        arm.box((0.1, 0.32, 0.1), at=(0, -0.4, 0), mat=sleeves, bevel=0.03)
        arm.box((0.09, 0.12, 0.1), at=(0, -0.62, 0.01), mat="skin", bevel=0.03)  # hand
    for side, x in (("L", -0.1), ("R", 0.1)):
        leg = m.part("Leg" + side, hips, at=(x, -0.05, 0))
        leg.box((0.15, 0.82, 0.16), at=(0, -0.42, 0), mat=trousers, bevel=0.04, taper=(1.1, 1.1))
        leg.box((0.16, 0.12, 0.28), at=(0, -0.84, 0.05), mat="boot", bevel=0.04)
    return m


def animate(m):
    """Idle: breathing and a look round (2 s). Walk: a 1 s stride at about 1.4 m/s."""
    parts = {p.name: p.obj for p in m.parts}
    rad = math.radians

    def pitch(name, clip_name, keys):
        clip(clip_name, parts[name], "rotation_euler", [(f, (rad(a), 0, 0)) for f, a in keys])

    end = 2 * FPS + 1
    pitch("Torso", "Idle", [(1, 0), (FPS + 1, 2.5), (end, 0)])
    clip("Idle", parts["Head"], "rotation_euler",
         [(1, (0, 0, 0)), (FPS // 2 + 1, (0, 0, rad(-12))), (FPS + FPS // 2 + 1, (0, 0, rad(10))), (end, (0, 0, 0))])
    for arm, sway in (("ArmL", 3), ("ArmR", -3)):
        pitch(arm, "Idle", [(1, 0), (FPS + 1, sway), (end, 0)])
    for leg in ("LegL", "LegR"):
        pitch(leg, "Idle", [(1, 0), (end, 0)])
    hips = parts["Hips"]
    rest = tuple(hips.location)
    clip("Idle", hips, "location", [(1, rest), (end, rest)])

    end = FPS + 1
    half = FPS // 2 + 1
    swing = 28
    pitch("LegL", "Walk", [(1, -swing), (half, swing), (end, -swing)])
    pitch("LegR", "Walk", [(1, swing), (half, -swing), (end, swing)])
    pitch("ArmL", "Walk", [(1, swing * 0.8), (half, -swing * 0.8), (end, swing * 0.8)])
    pitch("ArmR", "Walk", [(1, -swing * 0.8), (half, swing * 0.8), (end, -swing * 0.8)])
    pitch("Torso", "Walk", [(1, 5), (end, 5)])
    clip("Walk", parts["Head"], "rotation_euler", [(1, (0, 0, 0)), (end, (0, 0, 0))])
    x, y, z = rest
    bob = [(1, (x, y, z)), (FPS // 4 + 1, (x, y, z + 0.04)), (half, (x, y, z)), (3 * FPS // 4 + 1, (x, y, z + 0.04)),
           (end, (x, y, z))]
    clip("Walk", hips, "location", bob)  # Blender's z is up: the hips rise at mid-stride

    for obj in parts.values():  # the file's rest pose: standing straight
        obj.rotation_euler = (0, 0, 0)
    hips.location = rest


def worker():
    return person("Worker")


def repair_worker():
    return person("RepairWorker", hat="machine_yellow", vest="safety_orange", trousers="container_blue",
                  sleeves="container_blue")


def inspector():
    return person("Inspector", hat="white", vest="safety_orange", trousers="dark_steel", sleeves="white")
