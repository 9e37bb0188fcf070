// Test types that cover every kind of scene field, a probe that records its lifecycle,
// and a fixture whose data folder is tests/scene/fixtures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneReader.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {

/// A sound-like asset the tests name by text: "beep" and "boom" exist.
class TestClip : public Asset {
    GW_ASSET(TestClip)
};

/// Records its callbacks as "<label>.<callback>" in the current timeline.
class SceneProbe : public Script {
    GW_TYPE(SceneProbe)
  public:
    std::string label = "probe";
    bool keep = false;         // kept alive across scene loads from Awake on
    bool tick = false;         // from Start, counts a tick every 0.1 s in Ticks()[label]
    std::string loadOnUpdate;  // asks for this scene in its next Update

    static Timeline* timeline;
    static std::map<std::string, int>& Ticks();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    Sequence Count();
    void Note(const std::string& what) const;
};

/// One field of every kind a scene can set, and operations for event bindings.
class SceneKinds : public Script {
    GW_TYPE(SceneKinds)
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset{0, 0};
    Vec3 point{0, 0, 0};
    Vec4 colour{0, 0, 0, 0};
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<SceneProbe> probe;
    Ref<TestClip> clip;
    Ref<Prefab> prefab;
    RefList<GameObject> items;
    List<int> numbers;
    std::vector<Ref<SceneProbe>> probes;
    Event onClick;

    void Add(int n) { count += n; }
    void Rename(std::string text) { label = std::move(text); }
    void SetSpeed(float s) { speed = s; }
    void Aim(Ref<GameObject> o) { target = std::move(o); }
    void Toggle(bool on) { flag = on; }
    void Bump() { ++count; }
};

class SceneFixture : public WorldFixture {
  protected:
    SceneFixture() {
        SceneProbe::timeline = &log;
        SceneProbe::Ticks().clear();
        Assets::SetRoot(FixtureRoot());
    }
    ~SceneFixture() override {
        SceneProbe::timeline = nullptr;
        Assets::SetRoot("");
    }
    static std::string FixtureRoot() { return std::string(GW_TEST_DIR) + "/fixtures"; }

    /// Reads and checks an inline scene; prefabs come from the fixture folder.
    static PlanResult Parse(const std::string& text) {
        return SceneReader::Parse(text, "inline.scene.json");
    }
    /// Reads an inline scene and makes it live; fails the test on a fault.
    std::vector<std::shared_ptr<GameObject>> Load(const std::string& text) {
        PlanResult plan = Parse(text);
        EXPECT_TRUE(plan.ok()) << plan.error;
        if (!plan) return {};
        return (*plan.value)->Instantiate(world, 1);
    }
    template <class T>
    T& Get(const std::string& path) {
        GameObject* o = world.Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        T* c = o->GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    /// The timeline entries that end in ".<callback>".
    std::vector<std::string> Only(const std::string& callback) const {
        std::vector<std::string> out;
        const std::string suffix = "." + callback;
        for (const std::string& n : log.Names())
            if (n.size() > suffix.size() &&
                n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(n);
        return out;
    }

    Timeline log;
};

}  // namespace gw::test
