// Loading a scene: every field kind arrives as written, references reach the new
// objects and components, the hierarchy and poses are as in the file, and the whole
// scene wakes before any of it starts.
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/scene/SceneFixture.h"

namespace gw::test {
namespace {

using OJson = nlohmann::ordered_json;

// The fields as a file gives them, and as the dump gives them back (references as paths).
constexpr const char* kFields = R"({
    "flag": true, "count": -7, "speed": 0.3, "label": "héllo @not-a-ref",
    "offset": [1.5, -2], "point": [1, 2, 3], "colour": [0.1, 0.2, 0.3, 1],
    "target": "@other", "anchor": "@child", "probe": "@other", "clip": "beep", "prefab": "Crate",
    "items": ["@other", "@child", "@controller"], "numbers": [3, 1, 2],
    "probes": ["@child:SceneProbe", "@other"],
    "onClick": [ {"target": "@controller:SceneKinds", "call": "Add", "arg": 5},
                 {"target": "@controller:SceneKinds", "call": "SetSpeed", "arg": 2},
                 {"target": "@controller:SceneKinds", "call": "Rename", "arg": "clicked"},
                 {"target": "@controller:SceneKinds", "call": "Toggle", "arg": false},
                 {"target": "@controller:SceneKinds", "call": "Aim", "arg": "@child"},
                 {"target": "@other", "call": "SetActive", "arg": false},
                 {"target": "@controller:SceneKinds", "call": "Bump"} ]
})";
// The dump spells references out as paths from the root: "@child" comes back as Controller/Child,
// and a bare "@other" in a component field gains its type, Other:SceneProbe. In "label" the @ is
// not at the start, so it stays plain text.
constexpr const char* kDumped = R"({
    "flag": true, "count": -7, "speed": 0.3, "label": "héllo @not-a-ref",
    "offset": [1.5, -2.0], "point": [1.0, 2.0, 3.0], "colour": [0.1, 0.2, 0.3, 1.0],
    "target": "Other", "anchor": "Controller/Child", "probe": "Other:SceneProbe", "clip": "beep",
    "prefab": "Crate", "items": ["Other", "Controller/Child", "Controller"], "numbers": [3, 1, 2],
    "probes": ["Controller/Child:SceneProbe", "Other:SceneProbe"],
    "onClick": [ {"target": "Controller:SceneKinds", "call": "Add", "arg": 5},
                 {"target": "Controller:SceneKinds", "call": "SetSpeed", "arg": 2},
                 {"target": "Controller:SceneKinds", "call": "Rename", "arg": "clicked"},
                 {"target": "Controller:SceneKinds", "call": "Toggle", "arg": false},
                 {"target": "Controller:SceneKinds", "call": "Aim", "arg": "Controller/Child"},
                 {"target": "Other", "call": "SetActive", "arg": false},
                 {"target": "Controller:SceneKinds", "call": "Bump"} ]
})";

// Splices kFields into the controller's component. The controller comes first in the file and
// refers to "child" and "other" further down, and to itself, so the load has to resolve references
// to objects it has not yet reached.
std::string KindsScene() {
    return std::string(R"({"objects": [
        {"id": "controller", "name": "Controller", "components": [ {"type": "SceneKinds", "fields": )") +
           kFields + R"(} ]},
        {"id": "child", "name": "Child", "parent": "controller",
         "components": [ {"type": "SceneProbe", "fields": {"label": "child"}} ]},
        {"id": "other", "name": "Other", "components": [ {"type": "SceneProbe", "fields": {"label": "other"}} ]}
    ]})";
}

class SceneLoadTest : public SceneFixture {};

TEST_F(SceneLoadTest, EveryFieldKindRoundTrips) {
    Load(KindsScene());
    OJson dump = SceneDump::Json(world);
    // Stays null when no object has the path Controller, so a missing object fails the comparison
    // instead of slipping through.
    OJson fields;
    for (const OJson& o : dump["objects"])
        if (o["path"] == "Controller") fields = o["components"][0]["fields"];
    // ordered_json compares objects as sequences, so the order of the keys counts as well: the
    // dump must list the fields in the order kDumped has, which is the order SceneKinds registers
    // them. Whole numbers and floats compare by value, so -2 would equal -2.0.
    EXPECT_EQ(fields, OJson::parse(kDumped)) << fields.dump(2);
}

// Compares addresses, not names: a reference that led to a copy or to another object of the same
// name would fail here.
TEST_F(SceneLoadTest, ReferencesReachTheNewObjectsAndComponents) {
    Load(KindsScene());
    auto& kinds = Get<SceneKinds>("Controller");
    GameObject* other = world.Find("Other");
    GameObject* child = world.Find("Controller/Child");
    EXPECT_EQ(kinds.target.TryGet(), other);
    // The field holds a Transform, so the bare "@child" has to arrive as that object's transform
    // and not as the object.
    EXPECT_EQ(&kinds.anchor.Get(), &child->transform());
    EXPECT_EQ(kinds.probe.TryGet(), other->GetComponent<SceneProbe>())
        << "\"@id\" alone: the first component of the field's type";
    // The size checks are ASSERTs because the lines after them index into the lists.
    ASSERT_EQ(kinds.probes.size(), 2u);
    EXPECT_EQ(kinds.probes[0].TryGet(), child->GetComponent<SceneProbe>());
    ASSERT_EQ(kinds.items.Length(), 3);
    // The list's last entry points at the very object whose component is being filled.
    EXPECT_EQ(kinds.items[2].TryGet(), world.Find("Controller"));
    EXPECT_EQ(kinds.clip->name, "beep");
    EXPECT_EQ(kinds.prefab->name, "Crate");
    EXPECT_STREQ(kinds.target.Label(), "target") << "a missing reference names its field";
}

// A list element reports its field and its index, a single field only its name. That holds for an
// explicit null as well as for a field the file never mentions.
TEST_F(SceneLoadTest, AMissingReferenceNamesItsFieldAndItsPlaceInAList) {
    // The null keeps its slot: "items" has two elements, so index 1 exists and is merely unset.
    Load(R"({"objects": [ {"id": "b"}, {"id": "a", "components": [
        {"type": "SceneKinds", "fields": {"items": ["@b", null], "probes": [null]}} ]} ]})");
    SceneKinds& kinds = Get<SceneKinds>("a");
    // Each use is wrapped in a lambda so that nothing is read until the loop below runs it inside
    // its own try block. One throw then cannot hide the uses after it.
    const std::pair<std::function<void()>, std::string> uses[] = {
        {[&] { kinds.items[1].Get(); }, "'items' [1] is not set"},
        {[&] { kinds.probes[0].Get(); }, "'probes' [0] is not set"},
        {[&] { kinds.target.Get(); }, "'target' is not set"},  // left out of the file
        {[&] { kinds.probe.Get(); }, "'probe' is not set"},
    };
    for (const auto& [use, message] : uses) {
        try {
            use();
            // Reached only when the use did not throw. ADD_FAILURE records the failure and lets
            // the loop go on to the next message.
            ADD_FAILURE() << "no fault for " << message;
        } catch (const MissingReference& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // The set neighbour of a null element still works. Object "b" has no name in the file, so its
    // id serves as one.
    EXPECT_EQ(kinds.items[0].Get().name, "b");
}

TEST_F(SceneLoadTest, EventBindingsCallTheirOperationsWithTheirArguments) {
    Load(KindsScene());
    auto& kinds = Get<SceneKinds>("Controller");
    Frames(1);
    // One Invoke runs all seven bindings from kFields, and the checks below look for the mark each
    // of them leaves.
    kinds.onClick.Invoke();
    // The file sets -7, Add brings 5, and Bump, bound without an argument, brings 1, which makes
    // -1.
    EXPECT_EQ(kinds.count, -7 + 5 + 1);
    EXPECT_FLOAT_EQ(kinds.speed, 2.0f) << "an int argument to a float operation";
    EXPECT_EQ(kinds.label, "clicked");
    EXPECT_FALSE(kinds.flag);
    // The file pointed target at Other, so finding the child here shows that Aim ran and that its
    // "@child" argument was resolved to an object.
    EXPECT_EQ(kinds.target.TryGet(), world.Find("Controller/Child"));
    EXPECT_FALSE(world.Find("Other")->activeSelf())
        << "\"@id\" alone binds the object's own operations";
    EXPECT_EQ(ErrorCount(), 0);
}

// The leaf stands before its parent in the file and names it by id, while "kid" is nested under
// "children". Both ways of writing a hierarchy must end in the same tree.
TEST_F(SceneLoadTest, HierarchyPosesTagsAndActiveFlagsAreAsWritten) {
    Load(R"({"objects": [
        {"id": "leaf", "name": "Leaf", "parent": "root", "active": false, "transform": {"position": [0, 0, 1]}},
        {"id": "root", "name": "Root", "tag": "Player",
         "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
         "children": [ {"id": "kid", "components": [ {"type": "SceneProbe", "enabled": false} ]} ]}
    ]})");
    GameObject* root = world.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "Player");
    // One child comes from the leaf's "parent" key and one from the root's "children" list.
    EXPECT_EQ(root->transform().childCount(), 2);
    GameObject* leaf = world.Find("Root/Leaf");
    ASSERT_NE(leaf, nullptr) << "a parent named by id may come later in the file";
    EXPECT_FALSE(leaf->activeSelf());
    // World position: the leaf's local (0, 0, 1), turned 90 degrees about y by the root, becomes
    // (1, 0, 0), and the root's own (10, 0, 0) makes it (11, 0, 0). The tolerance absorbs the
    // rounding of the rotation.
    const Vec3 p = leaf->transform().position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_EQ(root->transform().localEulerAngles(), Vec3(0, 90, 0));
    GameObject* kid = world.Find("Root/kid");
    ASSERT_NE(kid, nullptr) << "the name defaults to the id";
    // Here the component is switched off, not the object, which is a separate flag from the leaf's
    // "active".
    EXPECT_FALSE(kid->GetComponent<SceneProbe>()->enabled());
}

TEST_F(SceneLoadTest, EveryActiveObjectWakesBeforeAnyStartsAndInactiveOnesSleep) {
    Load(R"({"objects": [
        {"id": "p", "components": [ {"type": "SceneProbe", "fields": {"label": "p"}} ]},
        {"id": "q", "parent": "p", "components": [ {"type": "SceneProbe", "fields": {"label": "q"}} ]},
        {"id": "off", "active": false, "components": [ {"type": "SceneProbe", "fields": {"label": "off"}} ]},
        {"id": "r", "components": [ {"type": "SceneProbe", "fields": {"label": "r"}} ]}
    ]})");
    // No frame has run yet, so these entries can only come from the load itself. The labels in
    // them also show that the fields were filled first.
    EXPECT_EQ(Only("Awake"), (std::vector<std::string>{"p.Awake", "q.Awake", "r.Awake"}))
        << "fields are set before Awake; waking happens when the load ends";
    Frames(1);
    std::vector<std::string> wakeAndStart;
    // Keeps the two kinds together in one list, since their order relative to each other is what
    // matters. Other life-cycle entries are dropped.
    for (const std::string& n : log.Names())
        if (n.find(".Awake") != std::string::npos || n.find(".Start") != std::string::npos)
            wakeAndStart.push_back(n);
    // All Awakes precede the first Start, and each group follows the order of the file. The
    // inactive "off" appears in neither.
    EXPECT_EQ(wakeAndStart, (std::vector<std::string>{"p.Awake", "q.Awake", "r.Awake", "p.Start",
                                                      "q.Start", "r.Start"}));
    // An object loaded inactive wakes on activation, within SetActive itself: no frame runs before
    // the check.
    world.Find("off")->SetActive(true);
    EXPECT_EQ(Only("Awake").back(), "off.Awake");
}

TEST_F(SceneLoadTest, FieldsAreSetBeforeAwake) {
    // A probe that keeps itself alive reads `keep` in Awake: it must already be set.
    Load(
        R"({"objects": [ {"id": "k", "components": [ {"type": "SceneProbe", "fields": {"keep": true}} ]} ]})");
    // SceneProbe::Awake calls DontDestroyOnLoad only when keep is already true. A field set after
    // Awake would leave keepAlive false.
    EXPECT_TRUE(world.Find("k")->keepAlive);
}

}  // namespace
}  // namespace gw::test
