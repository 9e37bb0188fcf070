"""Builds every model of the site into Resources/Models/ as glTF binary (.glb) files.

    blender -b --factory-startup -P tools/models/build.py -- [--out DIR] [--preview DIR] [NAME ...]

With names, only those models are built. --preview renders each model to DIR/NAME.png
(Workbench) to look at. See kit.py for the axes and the palette.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402
import people  # noqa: E402
import props  # noqa: E402
import vehicles  # noqa: E402


def animated(make):
    """A person rigged as one skinned mesh and given its Idle and Walk clips."""
    def build():
        m = make()
        people.animate(people.rig(m))
        return m
    return build


# In the order they matter to the game: machines, people, loads and props, scenery.
MODELS = {
    "Truck": vehicles.truck,
    "Excavator": vehicles.excavator,
    "WheelLoader": vehicles.wheel_loader,
    "Worker": animated(people.worker),
    "RepairWorker": animated(people.repair_worker),
    "Inspector": animated(people.inspector),
    "BrickPallet": props.bricks_on_pallet,
    "SandPile": lambda: props.pile("SandPile", "sand", 5),
    "GravelPile": lambda: props.pile("GravelPile", "gravel", 6, stones="rock"),
    "SoilPile": lambda: props.pile("SoilPile", "soil", 7, stones="rock"),
    "PipeStack": props.pipes,
    "TrafficCone": props.cone,
    "Barrier": props.barrier,
    "FencePanel": props.fence,
    "Gate": props.gate,
    "Container": props.container,
    "SiteCabin": props.site_cabin,
    "PortableToilet": props.portable_toilet,
    "FloodLight": props.lamp,
    "TowerCrane": props.tower_crane,
    "BuildingFrame": props.building_frame,
    "SiteSign": props.sign,
    "Tree": props.tree,
    "PineTree": props.pine,
    "Rock": props.rock,
    "GrassTuft": props.grass_tuft,
}


def main(argv):
    args = argv[argv.index("--") + 1:] if "--" in argv else []
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "Resources", "Models")
    previews = None
    names = []
    while args:
        a = args.pop(0)
        if a == "--out":
            out = args.pop(0)
        elif a == "--preview":
            previews = args.pop(0)
        elif a in MODELS:
            names.append(a)
        else:
            sys.exit(f"build.py: no model named {a!r}; the models are {', '.join(MODELS)}")
    os.makedirs(out, exist_ok=True)
    for name in names or MODELS:
        kit.reset()
        made = MODELS[name]()
        if isinstance(made, kit.Model) and made.root.obj is None:
            made.build()
        kit.export(os.path.join(out, name + ".glb"))
        if previews:
            os.makedirs(previews, exist_ok=True)
            kit.preview(os.path.join(previews, name + ".png"), made.root.obj)
        print(f"model {name}: {os.path.join(out, name + '.glb')}")


main(sys.argv)
