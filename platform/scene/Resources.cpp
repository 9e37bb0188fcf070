/*
 * Turns resource names into shared prefabs and copies those prefabs into a world. Loading by name
 * and resolving prefab fields in scenes both go through Find, which answers from a process-wide
 * cache or reads a model or prefab file and caches the result. Both Instantiate overloads then
 * build objects from the prefab's plan in the active scene of the chosen world.
 */
#include "platform/scene/Resources.h"

#include <map>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Model.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneReader.h"

namespace gw {
namespace {

// Keyed by the name as requested; std::less<> lets a string_view be looked up without building a
// string.
std::map<std::string, std::shared_ptr<Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Prefab>, std::less<>> cache;
    return cache;
}

// Prefabs being read right now, to catch one that contains itself.
std::set<std::string, std::less<>>& Reading() {
    static std::set<std::string, std::less<>> reading;
    return reading;
}

Ref<GameObject> MakeCopy(const Ref<Prefab>& prefab, World& world, Transform* parent) {
    Prefab* p = prefab.TryGet();
    if (!p || !p->plan) throw MissingReference("the prefab to instantiate is not set");
    auto objects = p->plan->Instantiate(world, SceneManager::GetActiveSceneId(world), parent);
    // Returns the first object without a parent in the plan: with parents {-1, 0, -1} that is
    // objects[0], and the second root is created but not returned. An empty plan gives an empty
    // Ref.
    for (size_t i = 0; i < objects.size(); ++i)
        if (p->plan->objects[i].parent < 0) return Ref<GameObject>(objects[i]);
    return {};
}

// A Ref<Prefab> field in a scene names its prefab by text.
const bool gwPrefabResolver =
    (AssetRegistry::SetResolver(Prefab::kTypeName,
                                [](std::string_view name) {
                                    // The error text is dropped here; the registry only gets null.
                                    auto found = Resources::Find(name);
                                    return found ? std::static_pointer_cast<Asset>(*found.value)
                                                 : nullptr;
                                }),
     true);

}  // namespace

GW_PROCESS_RESET(ResourcesCache) {
    Cache().clear();
}

Loaded<std::shared_ptr<Prefab>> Resources::Find(std::string_view name) {
    using Result = Loaded<std::shared_ptr<Prefab>>;
    if (auto it = Cache().find(name); it != Cache().end()) return {it->second, {}};
    if (!IsSafeAssetName(name))
        return Result::Fail("\"" + std::string(name) + "\" is not a resource name");
    if (Reading().count(name))
        return Result::Fail("prefab \"" + std::string(name) + "\" contains itself");
    auto prefab = std::make_shared<Prefab>();
    prefab->name = std::string(name);
    if (IsModelName(name)) {
        // A model that cannot be read stands as a placeholder: told once, and the game goes on.
        ModelRead model = ReadModel(Assets::ModelFolder(), name);
        if (!model.error.empty()) Log::Error("Model \"" + std::string(name) + "\": " + model.error);
        if (!model.skipped.empty())
            Log::Info("Model \"" + std::string(name) + "\": left out what the game does not draw: " + model.skipped);
        prefab->plan = std::move(model.plan);
        // A placeholder is cached too, so its error is not logged again until the cache is
        // cleared.
        Cache().emplace(prefab->name, prefab);
        return {prefab, {}};
    }
    // Marked before parsing, so a nested Find for the same name fails instead of recursing without
    // end.
    Reading().emplace(name);
    const std::string path = Assets::PrefabPath(name);
    const Loaded<std::string> text = Assets::ReadFile(path);
    const PlanResult plan =
        text ? SceneReader::Parse(*text.value, path, FileKind::Prefab) : PlanResult::Fail(text.error);
    // Unmarked before the error check, or a failed read would make the next Find report that the
    // prefab contains itself. Failures are not cached, so that next call reads the file again.
    Reading().erase(Reading().find(name));
    if (!plan) return Result::Fail(plan.error);
    prefab->plan = *plan.value;
    Cache().emplace(prefab->name, prefab);
    return {prefab, {}};
}

Ref<Prefab> Resources::Load(std::string_view name) {
    auto found = Find(name);
    if (found) return Ref<Prefab>(*found.value);
    Log::Error("Resources.Load(\"" + std::string(name) + "\"): " + found.error);
    return {};
}

void Resources::ClearCache() {
    Cache().clear();
}

Ref<GameObject> Instantiate(const Ref<Prefab>& prefab) {
    return MakeCopy(prefab, World::Current(), nullptr);
}

// The world comes from the parent, not from World::Current(), so the copy lands in the same world
// as its parent.
Ref<GameObject> Instantiate(const Ref<Prefab>& prefab, Transform& parent) {
    return MakeCopy(prefab, parent.gameObject().world(), &parent);
}

}  // namespace gw
