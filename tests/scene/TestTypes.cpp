/*
 * Supplies the scene tests with components they can observe and with clips to refer to. SceneProbe
 * writes its life-cycle calls to a shared timeline and, when its fields ask for it, keeps its
 * object alive, counts in a sequence or requests a scene load. SceneKinds offers fields of many
 * kinds and operations for event bindings. Both are registered under the names the scene files
 * use, so a renamed entry here has to be renamed in the JSON of the tests as well.
 */
#include <set>

#include "tests/scene/SceneFixture.h"

namespace gw::test {

// Shared by all probes. While it is null, Note records nothing.
Timeline* SceneProbe::timeline = nullptr;

std::map<std::string, int>& SceneProbe::Ticks() {
    static std::map<std::string, int> ticks;
    return ticks;
}

void SceneProbe::Awake() {
    Note("Awake");
    if (keep) DontDestroyOnLoad(gameObject());
}

void SceneProbe::Start() {
    Note("Start");
    if (tick) StartSequence(Count());
}

void SceneProbe::Update() {
    if (loadOnUpdate.empty()) return;
    // Takes the name and empties the field in one step, so one setting makes one request and not
    // one in every later frame.
    const std::string name = std::exchange(loadOnUpdate, {});
    SceneManager::LoadScene(name);
    Note("requested");
}

// Has no end of its own: it stops when the object that runs it is destroyed. It counts before it
// waits, so the first tick comes at once.
Sequence SceneProbe::Count() {
    for (;;) {
        ++Ticks()[label];
        co_await Wait(0.1);
    }
}

void SceneProbe::Note(const std::string& what) const {
    if (timeline) timeline->Add(label + "." + what);
}

GW_REGISTER(SceneProbe) {
    type.Field("label", &SceneProbe::label)
        .Field("keep", &SceneProbe::keep)
        .Field("tick", &SceneProbe::tick)
        .Field("loadOnUpdate", &SceneProbe::loadOnUpdate);
}

GW_REGISTER(SceneKinds) {
    // The order of the entries matters too, because the dump is compared key by key with the
    // expected text.
    type.Field("flag", &SceneKinds::flag)
        .Field("count", &SceneKinds::count)
        .Field("speed", &SceneKinds::speed)
        .Field("label", &SceneKinds::label)
        .Field("offset", &SceneKinds::offset)
        .Field("point", &SceneKinds::point)
        .Field("colour", &SceneKinds::colour)
        .Field("target", &SceneKinds::target)
        .Field("anchor", &SceneKinds::anchor)
        .Field("probe", &SceneKinds::probe)
        .Field("clip", &SceneKinds::clip)
        .Field("prefab", &SceneKinds::prefab)
        .Field("items", &SceneKinds::items)
        .Field("numbers", &SceneKinds::numbers)
        .Field("probes", &SceneKinds::probes)
        .Field("onClick", &SceneKinds::onClick)
        .Op("Add", &SceneKinds::Add)
        .Op("Rename", &SceneKinds::Rename)
        .Op("SetSpeed", &SceneKinds::SetSpeed)
        .Op("Aim", &SceneKinds::Aim)
        .Op("Toggle", &SceneKinds::Toggle)
        .Op("Bump", &SceneKinds::Bump);
}

namespace {

// The initialiser runs the lambda at program start, so the resolver is in place before any test
// loads a scene. The bool exists only to trigger it.
const bool clipsRegistered = [] {
    AssetRegistry::SetResolver(
        TestClip::kTypeName, [](std::string_view name) -> std::shared_ptr<Asset> {
            static std::map<std::string, std::shared_ptr<TestClip>, std::less<>> clips;
            static const std::set<std::string, std::less<>> known{"beep", "boom"};
            // Any other name resolves to null and makes no entry in the cache.
            if (!known.count(name)) return nullptr;
            // One clip per name: the first request creates it, and later ones share the same
            // object.
            auto& clip = clips[std::string(name)];
            if (!clip) {
                clip = std::make_shared<TestClip>();
                clip->name = std::string(name);
            }
            return clip;
        });
    return true;
}();

}  // namespace
}  // namespace gw::test
