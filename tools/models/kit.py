"""The modelling kit every model script shares: the palette, materials, bevelled parts
built in the game's own axes, pivots, animation clips, glTF export and a preview render.

Axes. Numbers in these scripts are the game's: metres, x right, y up, z forward (a
left-handed frame, as the scene files use). `E()` turns them into Blender's (x right,
y back... see below), and the glTF exporter turns Blender's into glTF's (+Y up, +Z
forward, so the model's right is glTF -X). A node's turn about the game's x axis (its
"rotation": [a, 0, 0] in a scene) is the same angle about Blender's and glTF's x.
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from palette import PALETTE  # noqa: E402  (tools/palette.py, shared with the textures)


# How each surface reflects: (roughness, metallic, alpha, emission).
FINISH = {
    "machine_yellow": (0.45, 0.1, 1, 0), "truck_orange": (0.45, 0.1, 1, 0),
    "steel": (0.5, 0.9, 1, 0), "dark_steel": (0.6, 0.8, 1, 0), "chrome": (0.2, 1.0, 1, 0),
    "rubber": (0.9, 0.0, 1, 0), "glass": (0.05, 0.0, 0.4, 0),
    "headlight": (0.2, 0.0, 1, 2.0), "taillight": (0.3, 0.0, 1, 1.0), "amber": (0.3, 0.0, 1, 1.0),
    "reflective": (0.3, 0.6, 1, 0), "container_blue": (0.55, 0.4, 1, 0), "container_red": (0.55, 0.4, 1, 0),
    "pipe_grey": (0.6, 0.0, 1, 0), "pipe_orange": (0.6, 0.0, 1, 0),
}


def E(x, y, z):
    """The game's (x right, y up, z forward) in Blender's frame (glTF after export)."""
    return Vector((-x, -z, y))


def turn(pitch=0.0, yaw=0.0, roll=0.0):
    """A turn given as the game gives it (degrees about its x, y and z), in Blender's frame:
    x maps to Blender -X, y to Z and z to -Y; a mirror flips the sense of y and z turns."""
    return (Matrix.Rotation(math.radians(yaw), 4, "Z").inverted()
            @ Matrix.Rotation(math.radians(pitch), 4, "X")
            @ Matrix.Rotation(math.radians(roll), 4, "Y"))


def linear(c):
    """An sRGB component as the linear value that materials (and glTF) hold."""
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def material(name):
    """The shared material of a palette colour, made once per file."""
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    r, g, b = (linear(c) for c in PALETTE[name])
    rough, metal, alpha, glow = FINISH.get(name, (0.75, 0.0, 1, 0))
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (r, g, b, 1)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if glow:
        bsdf.inputs["Emission"].default_value = (r, g, b, 1)
        bsdf.inputs["Emission Strength"].default_value = glow
    if alpha < 1:
        bsdf.inputs["Alpha"].default_value = alpha
        mat.blend_method = "BLEND"
    mat.diffuse_color = (r, g, b, alpha)  # what the preview (Workbench) shows
    mat.roughness = rough
    mat.metallic = metal
    return mat


class Part:
    """One node of a model: an origin (its pivot) and the solid pieces around it, given in
    the node's own frame in the game's axes."""

    def __init__(self, name, parent=None, at=(0, 0, 0), pitch=0.0, yaw=0.0):
        self.name = name
        self.parent = parent
        self.at = at
        self.pitch = pitch
        self.yaw = yaw
        self.bm = bmesh.new()
        self.materials = []
        self.obj = None

    def _slot(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def _place(self, geom_verts, faces, at, rot, mat):
        m = Matrix.Translation(E(*at)) @ rot
        bmesh.ops.transform(self.bm, matrix=m, verts=geom_verts)
        index = self._slot(mat)
        for f in faces:
            f.material_index = index

    def box(self, size, at=(0, 0, 0), mat="steel", bevel=0.03, pitch=0.0, yaw=0.0, roll=0.0, taper=None):
        """A box `size` (x, y, z) centred at `at`, edges bevelled by `bevel` metres; `taper`
        (x, z) scales the top face, for cabs and hoppers."""
        before = set(self.bm.faces)
        res = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = res["verts"]
        sx, sy, sz = size
        for v in verts:
            x, y, z = -v.co.x, v.co.z, -v.co.y  # back to the game's axes
            if taper and y > 0:
                x *= taper[0]
                z *= taper[1]
            v.co = E(x * sx, y * sy, z * sz)
        if bevel > 0:
            edges = list({e for v in verts for e in v.link_edges})
            bmesh.ops.bevel(self.bm, geom=edges, offset=min(bevel, 0.45 * min(size)), segments=1,
                            affect="EDGES", profile=0.5, clamp_overlap=True)
        new = [f for f in self.bm.faces if f not in before]
        self._place(list({v for f in new for v in f.verts}), new, at, turn(pitch, yaw, roll), mat)
        return self

    def cylinder(self, radius, length, at=(0, 0, 0), axis="y", mat="steel", segments=12, radius2=None,
                 pitch=0.0, yaw=0.0):
        """A cylinder (or a cone with `radius2`) of `length` along the game's `axis`, centred at `at`."""
        before = set(self.bm.faces)
        res = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segments, radius1=radius,
                                    radius2=radius if radius2 is None else radius2, depth=length)
        # Blender's cones stand on Z, which is the game's y.
        along = {"y": Matrix.Identity(4), "x": Matrix.Rotation(math.pi / 2, 4, "Y"),
                 "z": Matrix.Rotation(math.pi / 2, 4, "X")}[axis]
        new = [f for f in self.bm.faces if f not in before]
        self._place(list({v for f in new for v in f.verts}), new, at, turn(pitch, yaw) @ along, mat)
        return self

    def sphere(self, radius, at=(0, 0, 0), mat="leaf", scale=(1, 1, 1), subdivisions=1, jitter=0.0, seed=0):
        """A faceted ball (an icosphere), squashed by `scale`, its points moved by up to
        `jitter` of the radius: rocks, tree crowns, piles."""
        import random
        rnd = random.Random(seed)
        before = set(self.bm.faces)
        res = bmesh.ops.create_icosphere(self.bm, subdivisions=subdivisions, radius=radius)
        for v in res["verts"]:
            k = 1 + rnd.uniform(-jitter, jitter)
            x, y, z = -v.co.x * k, v.co.z * k, -v.co.y * k
            v.co = E(x * scale[0], y * scale[1], z * scale[2])
        new = [f for f in self.bm.faces if f not in before]
        self._place(list({v for f in new for v in f.verts}), new, at, Matrix.Identity(4), mat)
        return self

    def build(self, collection):
        """Makes the Blender object (a mesh, or an empty when the node holds no pieces)."""
        if self.bm.faces:
            mesh = bpy.data.meshes.new(self.name)
            self.bm.normal_update()
            self.bm.to_mesh(mesh)
            for m in self.materials:
                mesh.materials.append(material(m))
            for p in mesh.polygons:
                p.use_smooth = True
            mesh.use_auto_smooth = True
            mesh.auto_smooth_angle = math.radians(35)
            obj = bpy.data.objects.new(self.name, mesh)
        else:
            obj = bpy.data.objects.new(self.name, None)
            obj.empty_display_size = 0.2
        self.bm.free()
        collection.objects.link(obj)
        if self.parent is not None:
            obj.parent = self.parent.obj
            obj.matrix_parent_inverse = Matrix.Identity(4)
        obj.matrix_basis = Matrix.Translation(E(*self.at)) @ turn(self.pitch, self.yaw)
        self.obj = obj
        return obj


class Model:
    """A model under construction: its parts in order, parents first."""

    def __init__(self, name):
        self.name = name
        self.parts = []
        self.root = self.part(name)

    def part(self, name, parent=None, at=(0, 0, 0), pitch=0.0, yaw=0.0):
        p = Part(name, parent if parent is not None else (self.root if self.parts else None), at, pitch, yaw)
        self.parts.append(p)
        return p

    def build(self):
        collection = bpy.context.scene.collection
        for p in self.parts:
            p.build(collection)
        return self.root.obj


def clip(name, obj, channel, keys, index=None):
    """Adds keyframes of `channel` ("rotation_euler", "location") to `obj` in the clip
    `name`: `keys` is [(frame, value)], and each clip ends up as one NLA track of that
    name, so the exporter writes one glTF animation per clip."""
    if obj.animation_data is None:
        obj.animation_data_create()
    action_name = f"{name}_{obj.name}"
    action = bpy.data.actions.get(action_name) or bpy.data.actions.new(action_name)
    obj.animation_data.action = action
    for frame, value in keys:
        setattr(obj, channel, value)
        obj.keyframe_insert(channel, frame=frame, index=-1 if index is None else index)
    obj.animation_data.action = None
    track = obj.animation_data.nla_tracks.get(name) or obj.animation_data.nla_tracks.new()
    track.name = name
    if not track.strips:
        track.strips.new(name, int(action.frame_range[0]), action)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def export(path):
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_yup=True,
                              export_animations=True, export_nla_strips=True, export_cameras=False,
                              export_lights=False, export_materials="EXPORT")


def preview(path, root, size=(640, 480)):
    """Renders the model from the front-left, a little above, with Workbench."""
    scene = bpy.context.scene
    objs = [o for o in scene.objects if o.type == "MESH"]
    bpy.context.view_layer.update()
    points = [o.matrix_world @ Vector(c) for o in objs for c in o.bound_box]
    lo = Vector([min(p[i] for p in points) for i in range(3)])
    hi = Vector([max(p[i] for p in points) for i in range(3)])
    centre = (lo + hi) / 2
    radius = max((hi - lo).length / 2, 0.3)
    cam_data = bpy.data.cameras.new("Preview")
    cam_data.lens = 50
    cam = bpy.data.objects.new("Preview", cam_data)
    scene.collection.objects.link(cam)
    # Front-left of the model in the game's frame: forward (+z) and left (-x), above.
    direction = (E(-0.75, 0.55, 1.0)).normalized()
    cam.location = centre + direction * radius * 3.9
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    scene.render.engine = "BLENDER_WORKBENCH"
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "MATERIAL"
    shading.show_shadows = True
    shading.show_cavity = True
    shading.cavity_type = "WORLD"
    shading.show_object_outline = True
    scene.display.shadow_focus = 0.2
    scene.render.film_transparent = False
    scene.world = bpy.data.worlds.new("Sky") if scene.world is None else scene.world
    shading.background_type = "VIEWPORT"
    shading.background_color = (0.62, 0.72, 0.82)
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    bpy.data.objects.remove(cam)
