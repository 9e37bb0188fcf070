"""The people of the site: the worker in hard hat and hi-vis vest, the repair worker in
blue overalls, and the inspector in a white hat and a shirt, each with Idle and Walk
clips. Origin at the feet, facing forward (+z), 1.8 m tall.

Each person is one mesh on an armature (`rig`): the root node is the armature, named as
the model, with a bone per piece (Hips, Torso, Head, ArmL/R, LegL/R) and one below each
knee and elbow (ShinL/R, ForearmL/R). The legs are one tapered limb each, in rings, so
that a knee bends the trousers smoothly; the other blocks follow their bones whole. What
a person holds (the repair worker's spanner) is a node of its own on the hand's bone."""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

from kit import E, Model, material, turn

FPS = 24
KNEE = -0.43   # below the hip's pivot, metres
ELBOW = -0.29  # below the shoulder's pivot
BEND = 0.07    # half the height over which a knee or an elbow shares its points' weight

# The bones below the pieces: (bone, the piece it hangs from, where in that piece).
JOINTS = [("ShinL", "LegL", (0, KNEE, 0)), ("ShinR", "LegR", (0, KNEE, 0)),
          ("ForearmL", "ArmL", (0, ELBOW, 0)), ("ForearmR", "ArmR", (0, ELBOW, 0))]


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
        limb(leg, [(-0.01, 0.165, 0.176), (-0.22, 0.16, 0.17), (KNEE + BEND, 0.152, 0.162), (KNEE, 0.15, 0.16),
                   (KNEE - BEND, 0.15, 0.16), (-0.66, 0.145, 0.155), (-0.83, 0.14, 0.15)], trousers)
        leg.box((0.16, 0.12, 0.28), at=(0, -0.84, 0.05), mat="boot", bevel=0.04)
    return m


def limb(part, rings, mat, chamfer=0.025):
    """A leg down the piece's y: `rings` are (y, width, depth) from the top, each an
    octagon (a box with its long edges chamfered), joined by quads and capped."""
    bm = part.bm
    index = part._slot(mat)
    loops = []
    for y, w, d in rings:
        a, b, c = w / 2, d / 2, chamfer
        corners = [(a - c, b), (a, b - c), (a, c - b), (a - c, -b), (c - a, -b), (-a, c - b), (-a, b - c), (c - a, b)]
        loops.append([bm.verts.new(E(x, y, z)) for x, z in corners])
    faces = [bm.faces.new(loops[0]), bm.faces.new(list(reversed(loops[-1])))]
    for upper, lower in zip(loops, loops[1:]):
        for k in range(8):
            faces.append(bm.faces.new((upper[k], upper[(k + 1) % 8], lower[(k + 1) % 8], lower[k])))
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    for f in faces:
        f.material_index = index


def _world(m):
    """Each piece's matrix in the model (Blender's frame), parents first."""
    world = {}
    for p in m.parts:
        local = Matrix.Translation(E(*p.at)) @ turn(p.pitch, p.yaw)
        world[p.name] = (world[p.parent.name] @ local) if p.parent is not None else local
    return world


def _weights(piece, y):
    """The bones, with their weights, that move a point of `piece` at its own height `y`."""
    for bone, parent, (_, at, _) in JOINTS:
        if parent == piece:
            lower = min(max((at + BEND - y) / (2 * BEND), 0.0), 1.0)
            return [(w, b) for w, b in ((1 - lower, parent), (lower, bone)) if w > 0]
    return [(1.0, piece)]


def rig(m):
    """Builds `m` as one mesh skinned to an armature named as the model (its root)."""
    scene = bpy.context.scene
    world = _world(m)
    data = bpy.data.armatures.new(m.name)
    arm = bpy.data.objects.new(m.name, data)
    scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    # Every bone points up, unturned: its x turns are the game's pitches, as a piece's are.
    heads = {p.name: (world[p.name].translation.copy(), p.parent.name if p.parent is not m.root else None)
             for p in m.parts if p is not m.root}
    for bone, parent, at in JOINTS:
        heads[bone] = ((world[parent] @ E(*at)).copy(), parent)
    for name, (head, parent) in heads.items():
        b = data.edit_bones.new(name)
        b.head = head
        b.tail = head + Vector((0, 0, 0.1))
        b.roll = 0
        if parent:
            b.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")

    # Every piece in one mesh, each point in the vertex groups of its bones.
    bm = bmesh.new()
    deform = bm.verts.layers.deform.verify()
    groups = list(heads)
    materials = []
    for p in m.parts:
        if not p.bm.verts:
            p.bm.free()
            continue
        weights = [_weights(p.name, v.co.z) for v in p.bm.verts]  # Blender's z is the game's y
        bmesh.ops.transform(p.bm, matrix=world[p.name], verts=list(p.bm.verts))
        remap = []
        for mat in p.materials:
            if mat not in materials:
                materials.append(mat)
            remap.append(materials.index(mat))
        made = {}
        for v, w in zip(p.bm.verts, weights):
            n = bm.verts.new(v.co)
            for weight, bone in w:
                n[deform][groups.index(bone)] = weight
            made[v] = n
        for f in p.bm.faces:
            bm.faces.new([made[v] for v in f.verts]).material_index = remap[f.material_index]
        p.bm.free()
    mesh = bpy.data.meshes.new(m.name + "Body")
    bm.normal_update()
    bm.to_mesh(mesh)
    bm.free()
    for mat in materials:
        mesh.materials.append(material(mat))
    for poly in mesh.polygons:
        poly.use_smooth = True
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(35)
    body = bpy.data.objects.new(m.name + "Body", mesh)
    scene.collection.objects.link(body)
    for g in groups:
        body.vertex_groups.new(name=g)
    body.parent = arm
    body.modifiers.new("Armature", "ARMATURE").object = arm
    for pb in arm.pose.bones:
        pb.rotation_mode = "XYZ"
    m.root.obj = arm
    for piece, bone, at in getattr(m, "held", []):
        hold(arm, piece, bone, heads[bone][0] + E(*at), scene.collection)
    return arm


def hold(arm, piece, bone, where, collection):
    """Builds `piece` as its own node in the hand of `bone`, its origin at `where` (the
    model's frame): it moves with the bone, and a scene can turn it there."""
    obj = piece.build(collection)
    obj.parent = arm
    obj.parent_type = "BONE"
    obj.parent_bone = bone
    bpy.context.view_layer.update()
    obj.matrix_world = Matrix.Translation(where)


def bone_clip(arm, name, keys):
    """The clip `name` on the armature: `keys` is {bone: {channel: [(frame, value)]}}, one
    action pushed onto an NLA track of that name, so the exporter writes one animation."""
    if arm.animation_data is None:
        arm.animation_data_create()
    action = bpy.data.actions.new(name)
    arm.animation_data.action = action
    for bone, channels in keys.items():
        pb = arm.pose.bones[bone]
        for channel, frames in channels.items():
            for frame, value in frames:
                setattr(pb, channel, value)
                pb.keyframe_insert(channel, frame=frame)
    arm.animation_data.action = None
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, int(action.frame_range[0]), action)
    for pb in arm.pose.bones:  # the file's rest pose: standing straight
        pb.rotation_euler = (0, 0, 0)
        pb.location = (0, 0, 0)


def animate(arm):
    """Idle: breathing and a look round (2 s). Walk: a 1 s stride at about 1.6 m/s, each
    knee bending as its foot swings through, the elbows a little bent."""
    rad = math.radians

    def pitch(keys):
        return {"rotation_euler": [(f, (rad(a), 0, 0)) for f, a in keys]}

    end = 2 * FPS + 1
    bone_clip(arm, "Idle", {
        "Torso": pitch([(1, 0), (FPS + 1, 2.5), (end, 0)]),
        # A turn about the bone's own y (it points up) is a look round.
        "Head": {"rotation_euler": [(1, (0, 0, 0)), (FPS // 2 + 1, (0, rad(-12), 0)),
                                    (FPS + FPS // 2 + 1, (0, rad(10), 0)), (end, (0, 0, 0))]},
        "ArmL": pitch([(1, 0), (FPS + 1, 3), (end, 0)]),
        "ArmR": pitch([(1, 0), (FPS + 1, -3), (end, 0)]),
        "ForearmL": pitch([(1, -8), (end, -8)]),
        "ForearmR": pitch([(1, -8), (end, -8)]),
        "LegL": pitch([(1, 0), (end, 0)]),
        "LegR": pitch([(1, 0), (end, 0)]),
        "ShinL": pitch([(1, 2), (end, 2)]),
        "ShinR": pitch([(1, 2), (end, 2)]),
        "Hips": {"location": [(1, (0, 0, 0)), (end, (0, 0, 0))]},
    })

    end = FPS + 1
    half, quarter, three = FPS // 2 + 1, FPS // 4 + 1, 3 * FPS // 4 + 1
    swing = 28
    # A negative pitch takes a limb forward: a leg at -swing has its foot ahead. Each knee
    # bends (its foot back) while its leg swings through from behind to ahead.
    bone_clip(arm, "Walk", {
        "LegL": pitch([(1, -swing), (half, swing), (end, -swing)]),
        "LegR": pitch([(1, swing), (half, -swing), (end, swing)]),
        "ShinL": pitch([(1, 6), (quarter, 4), (half, 12), (three, 55), (end, 6)]),
        "ShinR": pitch([(1, 12), (quarter, 55), (half, 6), (three, 4), (end, 12)]),
        "ArmL": pitch([(1, swing * 0.8), (half, -swing * 0.8), (end, swing * 0.8)]),
        "ArmR": pitch([(1, -swing * 0.8), (half, swing * 0.8), (end, -swing * 0.8)]),
        "ForearmL": pitch([(1, -10), (half, -30), (end, -10)]),
        "ForearmR": pitch([(1, -30), (half, -10), (end, -30)]),
        "Torso": pitch([(1, 5), (end, 5)]),
        "Head": {"rotation_euler": [(1, (0, 0, 0)), (end, (0, 0, 0))]},
        # The hips rise at mid-stride (a bone's y points up).
        "Hips": {"location": [(1, (0, 0, 0)), (quarter, (0, 0.04, 0)), (half, (0, 0, 0)), (three, (0, 0.04, 0)),
                              (end, (0, 0, 0))]},
    })


def worker():
    return person("Worker")


def repair_worker():
    """The repair worker, with a spanner (the node "Spanner", turning about its grip) in his right hand."""
    m = person("RepairWorker", hat="machine_yellow", vest="safety_orange", trousers="container_blue",
               sleeves="container_blue")
    from kit import Part
    spanner = Part("Spanner")
    # Hanging from the fist (the grip at its origin), jaws down.
    spanner.box((0.035, 0.34, 0.02), at=(0, -0.1, 0), mat="chrome", bevel=0.006)  # handle
    spanner.box((0.1, 0.07, 0.024), at=(0, -0.29, 0), mat="chrome", bevel=0.01)   # jaws
    m.held = [(spanner, "ForearmR", (0.03, -0.33, 0.03))]
    return m


def inspector():
    return person("Inspector", hat="white", vest="safety_orange", trousers="dark_steel", sleeves="white")
