// Prefabs: instances in a scene with their overrides, nested prefabs, and
// Resources::Load with Instantiate from code.
#include "tests/scene/SceneFixture.h"

namespace gw::test {
namespace {

// Checks prefab copies by comparing live objects against the values and references expected of
// them. Scene instances go through Load, which parses inline text and makes it live; copies from
// code go through Resources::Load and then Instantiate. Objects are found by name path, so an
// overridden name changes the path a test must use. References are compared as pointers, which
// shows whether a copy points into itself or into a sibling. Wake and start order is read from the
// timeline that the lid's probe writes to.
class PrefabTest : public SceneFixture {};

TEST_F(PrefabTest, InstancesTakeTheirOverridesAndKeepTheRest) {
    // The first crate names "@c2/lid" before c2 appears in the list, so references must be
    // resolved against the whole scene and not in reading order.
    Load(R"({"objects": [
        {"id": "shelf", "name": "Shelf", "transform": {"position": [0, 10, 0]}},
        {"id": "c1", "prefab": "Crate", "parent": "shelf", "overrides": {
            "name": "FirstCrate", "tag": "Loot", "transform": {"position": [7, 0, 0]},
            "fields": {"SceneKinds.count": 5, "SceneKinds.items": ["@shelf", "@c2/lid"]},
            "objects": {"lid": {"name": "OpenLid", "active": false, "fields": {"SceneProbe.label": "c1lid"}}}}},
        {"id": "c2", "prefab": "Crate"},
        {"id": "reader", "components": [ {"type": "SceneKinds", "fields": {"probe": "@c1/lid", "target": "@c2"}} ]}
    ]})");
    // Paths are built from names, not ids: the instance c1 is found as FirstCrate, under the
    // parent its "parent" key gave it.
    GameObject* c1 = world.Find("Shelf/FirstCrate");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->tag, "Loot");
    // The local position is compared because the shelf sits at height 10, which would otherwise be
    // part of the result.
    EXPECT_EQ(c1->transform().localPosition(), Vec3(7, 0, 0));
    EXPECT_EQ(c1->transform().localEulerAngles(), Vec3(0, 90, 0))
        << "parts of the transform not overridden stay";
    EXPECT_EQ(c1->transform().localScale(), Vec3(2, 2, 2));
    auto& kinds = *c1->GetComponent<SceneKinds>();
    EXPECT_EQ(kinds.count, 5);
    EXPECT_EQ(kinds.label, "crate") << "fields not overridden keep the prefab's value";
    GameObject* lid1 = world.Find("Shelf/FirstCrate/OpenLid");
    ASSERT_NE(lid1, nullptr);
    EXPECT_FALSE(lid1->activeSelf());
    EXPECT_EQ(lid1->GetComponent<SceneProbe>()->label, "c1lid");
    EXPECT_EQ(kinds.target.TryGet(), lid1) << "a prefab's own references point into its own copy";

    GameObject* c2 = world.Find("Crate");
    ASSERT_NE(c2, nullptr) << "an instance without overrides keeps the prefab's name";
    EXPECT_EQ(c2->transform().localPosition(), Vec3(1, 2, 3));
    GameObject* lid2 = world.Find("Crate/Lid");
    EXPECT_EQ(c2->GetComponent<SceneKinds>()->target.TryGet(), lid2);
    EXPECT_EQ(kinds.items[1].TryGet(), lid2)
        << "override values name scene ids, inner ones as instance/inner";

    // The reader has no "name", so it is found by its id. Its probe field names only "@c1/lid";
    // the field's own type selects the SceneProbe on that object, even though the lid is renamed
    // and switched off.
    auto& reader = Get<SceneKinds>("reader");
    EXPECT_EQ(reader.probe.TryGet(), lid1->GetComponent<SceneProbe>());
    EXPECT_EQ(reader.target.TryGet(), c2);
}

TEST_F(PrefabTest, NestedPrefabsCarryTheirOwnOverrides) {
    // The key "left/lid" steps through the id of the inner instance, then the id inside that
    // crate. The name LeftLid replaces only the left copy's.
    Load(R"({"objects": [ {"id": "p", "prefab": "Pallet", "overrides": {
        "objects": {"left/lid": {"name": "LeftLid"}}}} ]})");
    GameObject* left = world.Find("Pallet/LeftCrate");
    GameObject* right = world.Find("Pallet/RightCrate");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(world.Find("Pallet/LeftCrate/LeftLid"), nullptr)
        << "inner objects of inner prefabs are named by id path";
    // A crate's own position is (1, 2, 3), so (5, 0, 0) shows that the pallet's value wins over
    // the crate's.
    EXPECT_EQ(right->transform().localPosition(), Vec3(5, 0, 0));
    GameObject* rightLid = world.Find("Pallet/RightCrate/Lid");
    ASSERT_NE(rightLid, nullptr);
    EXPECT_FALSE(rightLid->activeSelf());
    // The reference starts at the pallet and lands on a lid two levels below, which must be the
    // right crate's and not the left one's.
    EXPECT_EQ(Get<SceneKinds>("Pallet").target.TryGet(), rightLid);
}

TEST_F(PrefabTest, InstantiateMakesAFreshCopyAtThePrefabsPose) {
    Ref<Prefab> crate = Resources::Load("Crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(Resources::Load("Crate").TryGet(), crate.TryGet()) << "loaded once, then kept";
    Ref<GameObject> a = Instantiate(crate);
    Ref<GameObject> b = Instantiate(crate);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.TryGet(), b.TryGet());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    // Two copies exist by now, so a target taken from the shared prefab or from the other copy
    // would fail here.
    EXPECT_EQ(a->GetComponent<SceneKinds>()->target.TryGet(),
              &a->transform().GetChild(0)->gameObject());
    // One entry for each copy. This has to be checked before the third Instantiate below.
    EXPECT_EQ(Only("Awake"), (std::vector<std::string>{"lid.Awake", "lid.Awake"}));

    GameObject& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({0, 100, 0});
    Ref<GameObject> c = Instantiate(crate, holder.transform());
    EXPECT_EQ(c->transform().parent(), &holder.transform());
    // The holder's (0, 100, 0) plus the prefab's (1, 2, 3) gives (1, 102, 3).
    EXPECT_EQ(c->transform().position(), Vec3(1, 102, 3))
        << "under a parent, the prefab's pose is local";
}

TEST_F(PrefabTest, InstantiateWakesTheCopyAtOnceAndStartsItNextFrame) {
    Ref<GameObject> copy = Instantiate(Resources::Load("Pallet"));
    EXPECT_EQ(Only("Awake"), (std::vector<std::string>{"lid.Awake"}))
        << "the right crate's lid is switched off";
    EXPECT_TRUE(Only("Start").empty());
    // Start must be absent before this frame and present after it, so the checks stand on both
    // sides of the call.
    Frames(1);
    EXPECT_EQ(Only("Start"), (std::vector<std::string>{"lid.Start"}));
}

TEST_F(PrefabTest, AMissingOrFaultyPrefabLogsAndGivesAnEmptyHandle) {
    EXPECT_FALSE(Resources::Load("Nope"));
    EXPECT_TRUE(Log::ContainsError("Resources.Load(\"Nope\")"));
    EXPECT_FALSE(Resources::Load("Faulty"));
    EXPECT_TRUE(Log::ContainsError("field \"SceneKinds.count\""));
    EXPECT_FALSE(Resources::Load("../Scenes/First"));
    // A failed load gives an empty handle without throwing; the exception comes only when that
    // handle is used to make a copy.
    EXPECT_THROW(Instantiate(Ref<Prefab>()), MissingReference);
}

}  // namespace
}  // namespace gw::test
