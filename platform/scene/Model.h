// Model: a glTF 2.0 file (.glb or .gltf, under Resources/Models/) used as a prefab. Its
// node hierarchy becomes objects named after the nodes (so "Excavator/Boom/Stick/Bucket"
// finds a piece), each with its node's pose; nodes with a mesh get a MeshFilter and a
// MeshRenderer, the mesh's primitives as its parts with their materials. Meshes,
// materials and pictures are made once per file and shared by every copy.
//
// A scene places one as a prefab instance by its file name ("prefab": "Excavator.glb"),
// with overrides keyed by node name. The file's axes are turned into the game's (glTF's
// x points the other way). A file that cannot be read gives one logged error and a
// placeholder: a checkered box named after the file, so that the game goes on.
// Leaves out: skins, animations, cameras, lights, morph targets, second UV sets, sparse
// accessors, lines and points (logged once per file as skipped).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/ScenePlan.h"

namespace gw {

/// True for a name that reads as a model file (it ends in ".glb" or ".gltf").
bool IsModelName(std::string_view name);

struct ModelRead {
    std::shared_ptr<ScenePlan> plan;  // never null: the model, or the placeholder
    std::string error;                // what was wrong with the file; empty when read
    std::string skipped;              // the glTF features left out, when there were any
};

/// Reads the model file `name` under `folder` (a path inside it: no absolute path, no
/// "..", no hidden parts; checked by the caller).
ModelRead ReadModel(const std::string& folder, std::string_view name);

}  // namespace gw
