// SceneReader: reads a scene or prefab file and checks all of it before anything is
// made: every object, id, parent, component type, field, value, reference, prefab,
// asset and event binding. The result is a ScenePlan, or the first fault in words that
// name the file, the object id and the field.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/LoadResult.h"
#include "platform/scene/ScenePlan.h"

namespace gw {

using PlanResult = Loaded<std::shared_ptr<const ScenePlan>>;
/// Finds a prefab's checked plan by name; the default asks Resources.
using PrefabSource = std::function<PlanResult(std::string_view name)>;

enum class FileKind { Scene, Prefab };  // a prefab has exactly one root object

class SceneReader {
  public:
    /// Reads and checks `text`; `file` names it in messages. Nothing is created.
    static PlanResult Parse(std::string_view text, const std::string& file,
                            FileKind kind = FileKind::Scene, const PrefabSource& prefabs = {});
    /// Reads and checks the file at `path`.
    static PlanResult ReadFile(const std::string& path, FileKind kind = FileKind::Scene,
                               const PrefabSource& prefabs = {});
};

}  // namespace gw
