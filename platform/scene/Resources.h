// Resources: prefabs loaded by name from Resources/<name>.prefab.json, read and checked
// once and then kept, and Instantiate, which makes a live copy of one.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/LoadResult.h"

namespace gw {

class ScenePlan;

/// A template object tree loaded from a prefab file. Also an asset: a scene field of
/// type Ref<Prefab> names one by text.
class Prefab : public Asset {
    GW_ASSET(Prefab)
  public:
    std::shared_ptr<const ScenePlan> plan;  // checked; exactly one root object
};

class Resources {
  public:
    /// The prefab `name`; an empty handle and one logged error when it is missing or faulty.
    static Ref<Prefab> Load(std::string_view name);
    /// As Load, but the fault comes back in words instead of going to the log.
    static Loaded<std::shared_ptr<Prefab>> Find(std::string_view name);
    /// Forgets every loaded prefab (a new data folder, a test's fresh start).
    static void ClearCache();
};

/// A live copy of `prefab` with no parent, at the prefab's own pose, in the current
/// scene (all of it wakes before any of it starts). Returns its root object.
/// An empty handle throws MissingReference.
Ref<GameObject> Instantiate(const Ref<Prefab>& prefab);
/// A live copy of `prefab` under `parent`, at the prefab's pose relative to it.
Ref<GameObject> Instantiate(const Ref<Prefab>& prefab, Transform& parent);

}  // namespace gw
