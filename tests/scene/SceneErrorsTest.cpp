// Every way a scene file can be wrong, and the message it must give: the file, the
// object id and the field, and what is wrong. Nothing is created from a faulty file.
#include "tests/scene/SceneFixture.h"

namespace gw::test {
namespace {

// Feeds faulty scene texts to the reader and checks that each is refused with an error that tells
// where and what the fault is. The small builders wrap a fragment, or generate deep nesting, into
// a complete scene text, and a table pairs each text with pieces of the expected message. A
// parameterized test runs once for each row through Parse, which yields a plan or an error and is
// given no world. Two plain tests at the end cover the accepting side: inputs just inside the
// depth limit, a very long object list, comment keys and null references.
struct BadScene {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // The complete text handed to Parse, not a fragment.
    std::string text;
    std::vector<std::string> message;  // each must appear in the error
};

// One object "a" carrying `components`, beside a plain object "b" with a probe.
std::string WithA(const std::string& components) {
    // The fragment is pasted in unchecked, so a row can put any fault it likes into it. Rows rely
    // on b having a SceneProbe and no SceneKinds: "@b:SceneKinds" fails for lack of the component,
    // and "@a" fails for a probe field because a has none.
    return R"({"objects": [ {"id": "a", "components": [)" + components +
           R"(]}, {"id": "b", "components": [{"type": "SceneProbe"}]} ]})";
}
// Narrows WithA to a single SceneKinds on object a. For example, "count": 1.5 becomes a scene
// whose only fault is that field, reported as SceneKinds.count.
std::string Kinds(const std::string& fields) {
    return WithA(R"({"type": "SceneKinds", "fields": {)" + fields + "}}");
}

// Objects "n0" .. "n<depth-1>", each inside the one before through "children".
std::string NestedChildren(int depth) {
    // A depth of 2 gives n0 with a "children" list holding n1. The depth must be at least 1, since
    // the closing text below assumes one open object.
    std::string text = R"({"objects": [)";
    // Every object but the last opens a "children" list and stays open; the last one has no list
    // to open.
    for (int i = 0; i < depth; ++i)
        text += R"({"id": "n)" + std::to_string(i) + '"' + (i + 1 < depth ? R"(, "children": [)" : "");
    // Each round closes one object and the list around it, from the inside out: depth - 1 rounds
    // for depth - 1 lists. The return then closes n0, the "objects" list and the file's outer
    // object.
    for (int i = 1; i < depth; ++i) text += "}]";
    return text + "}]}";
}

// The same chain written flat, each object naming the one before as its "parent".
std::string ParentChain(int depth) {
    // The first object is written outside the loop because it has no parent. A depth of 3 gives
    // n0, n1 under n0, and n2 under n1.
    std::string text = R"({"objects": [ {"id": "n0"})";
    // The JSON itself stays shallow however long the chain is, so this reaches the limit on object
    // levels without touching the limit on nesting in the text.
    for (int i = 1; i < depth; ++i)
        text += R"(, {"id": "n)" + std::to_string(i) + R"(", "parent": "n)" + std::to_string(i - 1) + "\"}";
    return text + "]}";
}

// A depth of 2 writes "numbers": [[]]. The brackets balance, so the text is well-formed JSON and
// the nesting is its first fault.
std::string NestedLists(int depth) {
    return Kinds(R"("numbers": )" + std::string(depth, '[') + std::string(depth, ']'));
}

const std::vector<BadScene>& Cases() {
    // Two depth limits are told apart. In the text, the outer object is level 1, the "objects"
    // list 2 and n0 level 3; each further child adds two, so n254 is level 511, its "children"
    // list 512, and n255 would be 513, which is why the 512 limit names n254. For objects the
    // limit is 100: n99 is the hundredth level. Nested children report n99, whose list goes too
    // deep, while a parent chain reports n100, the first object past the limit.
    static const std::vector<BadScene> cases = {
        {"MalformedJson",
         "{\"objects\": [\n  {\"id\": \"a\",\n   \"name\": tru }\n]}",
         {"inline.scene.json: line 3, column", "malformed JSON"}},
        {"TruncatedJson",
         R"({"objects": [ {"id": "a")",
         {"inline.scene.json: line 1", "malformed JSON"}},
        {"RepeatedKey",
         R"({"objects": [ {"id": "a", "components": [], "components": []} ]})",
         {"the key \"components\" appears twice"}},
        {"NotAnObjectList",
         R"({"objects": {"id": "a"}})",
         {"expected \"objects\": a list of objects"}},
        {"UnknownTopKey", R"({"objects": [], "objcts": []})", {"unknown key \"objcts\""}},
        {"MissingId",
         R"({"objects": [ {"id": "a"}, {"name": "NoId"} ]})",
         {"object #2", "needs an \"id\""}},
        {"BadIdText",
         R"({"objects": [ {"id": "a:b"} ]})",
         {"object \"a:b\"", "without '/', ':' or '@'"}},
        {"DuplicateId",
         R"({"objects": [ {"id": "a"}, {"id": "x", "children": [ {"id": "a"} ]} ]})",
         {"object \"a\"", "used twice"}},
        {"UnknownObjectKey",
         R"({"objects": [ {"id": "a", "postion": [0, 0, 0]} ]})",
         {"object \"a\"", "unknown key \"postion\""}},
        {"UnknownTransformKey",
         R"({"objects": [ {"id": "a", "transform": {"positon": [0, 0, 0]}} ]})",
         {"object \"a\"", "transform", "unknown key \"positon\""}},
        {"BadTransformValue",
         R"({"objects": [ {"id": "a", "transform": {"rotation": [0, 90]}} ]})",
         {"object \"a\", field \"transform.rotation\"", "expected a list of 3 numbers"}},
        {"ActiveNotBool",
         R"({"objects": [ {"id": "a", "active": 1} ]})",
         {"object \"a\", field \"active\"", "expected true or false, got 1"}},
        {"DanglingParent",
         R"({"objects": [ {"id": "a", "parent": "nobody"} ]})",
         {"object \"a\", field \"parent\"", "no object \"nobody\""}},
        {"ParentLoop",
         R"({"objects": [ {"id": "a", "parent": "b"}, {"id": "b", "parent": "a"} ]})",
         {"field \"parent\"", "loop"}},
        {"ChildWithParentToo",
         R"({"objects": [ {"id": "p"}, {"id": "q", "children": [ {"id": "a", "parent": "p"} ]} ]})",
         {"object \"a\"", "inside \"children\""}},
        {"UnknownType",
         WithA(R"({"type": "Nope"})"),
         {"inline.scene.json: object \"a\"", "unknown component type \"Nope\""}},
        {"GameObjectIsNoComponent",
         WithA(R"({"type": "GameObject"})"),
         {"object \"a\"", "not a component"}},
        {"UnknownField",
         Kinds(R"("speeed": 2)"),
         {"object \"a\", field \"SceneKinds.speeed\"", "SceneKinds has no field \"speeed\""}},
        {"IntGivenFloat",
         Kinds(R"("count": 1.5)"),
         {"object \"a\", field \"SceneKinds.count\"", "expected a whole number, got 1.5"}},
        {"FloatGivenText",
         Kinds(R"("speed": "fast")"),
         {"field \"SceneKinds.speed\"", "expected a number, got \"fast\""}},
        {"TextGivenNumber",
         Kinds(R"("label": 5)"),
         {"field \"SceneKinds.label\"", "expected a text, got 5"}},
        {"BoolGivenText",
         Kinds(R"("flag": "true")"),
         {"field \"SceneKinds.flag\"", "expected true or false"}},
        {"VectorOfWrongSize",
         Kinds(R"("point": [1, 2])"),
         {"field \"SceneKinds.point\"", "expected a list of 3 numbers"}},
        {"ListElementOfWrongKind",
         Kinds(R"("numbers": [1, "two", 3])"),
         {"field \"SceneKinds.numbers[1]\"", "expected a whole number, got \"two\""}},
        {"DanglingObjectRef",
         Kinds(R"("target": "@ghost")"),
         {"field \"SceneKinds.target\"", "no object \"ghost\""}},
        {"ObjectRefWithoutAt",
         Kinds(R"("target": "b")"),
         {"field \"SceneKinds.target\"", "expected an object reference"}},
        {"ObjectRefToComponent",
         Kinds(R"("anchor": "@b:SceneProbe")"),
         {"field \"SceneKinds.anchor\"", "expected an object reference"}},
        {"DanglingRefInList",
         Kinds(R"("items": ["@b", "@gone"])"),
         {"field \"SceneKinds.items[1]\"", "no object \"gone\""}},
        {"ComponentMissingOnObject",
         Kinds(R"("probe": "@a")"),
         {"field \"SceneKinds.probe\"", "object \"a\" has no SceneProbe"}},
        {"ComponentOfWrongType",
         Kinds(R"("probe": "@a:SceneKinds")"),
         {"field \"SceneKinds.probe\"", "SceneKinds is not a SceneProbe"}},
        {"ComponentOfUnknownType",
         Kinds(R"("probe": "@b:Sprobe")"),
         {"field \"SceneKinds.probe\"", "unknown type \"Sprobe\""}},
        {"UnknownAsset",
         Kinds(R"("clip": "nope")"),
         {"field \"SceneKinds.clip\"", "unknown TestClip \"nope\""}},
        {"AssetGivenNumber",
         Kinds(R"("clip": 3)"),
         {"field \"SceneKinds.clip\"", "expected the name of a TestClip"}},
        {"UnknownPrefabAsset",
         Kinds(R"("prefab": "Nope")"),
         {"field \"SceneKinds.prefab\"", "unknown Prefab \"Nope\""}},
        {"EventNotAList",
         Kinds(R"("onClick": {"target": "@a"})"),
         {"field \"SceneKinds.onClick\"", "expected a list of event bindings"}},
        {"UnknownOperation",
         Kinds(R"("onClick": [ {"target": "@a:SceneKinds", "call": "Fly"} ])"),
         {"object \"a\", field \"SceneKinds.onClick[0]\"", "SceneKinds has no operation \"Fly\""}},
        {"UnknownObjectOperation",
         Kinds(R"("onClick": [ {"target": "@b", "call": "Explode"} ])"),
         {"field \"SceneKinds.onClick[0]\"", "GameObject has no operation \"Explode\""}},
        {"DanglingEventTarget",
         Kinds(R"("onClick": [ {"target": "@c:SceneKinds", "call": "Bump"} ])"),
         {"field \"SceneKinds.onClick[0]\"", "no object \"c\""}},
        {"EventTargetWithoutComponent",
         Kinds(R"("onClick": [ {"target": "@b:SceneKinds", "call": "Bump"} ])"),
         {"field \"SceneKinds.onClick[0]\"", "object \"b\" has no SceneKinds"}},
        {"ArgumentOfWrongKind",
         Kinds(R"("onClick": [ {"target": "@a:SceneKinds", "call": "Add", "arg": "three"} ])"),
         {"field \"SceneKinds.onClick[0].arg\"", "expected a whole number, got \"three\""}},
        {"ArgumentForNoArgOperation",
         Kinds(R"("onClick": [ {"target": "@a:SceneKinds", "call": "Bump", "arg": 1} ])"),
         {"field \"SceneKinds.onClick[0]\"", "\"Bump\" takes no argument"}},
        {"DanglingReferenceArgument",
         Kinds(R"("onClick": [ {"target": "@a:SceneKinds", "call": "Aim", "arg": "@nobody"} ])"),
         {"field \"SceneKinds.onClick[0].arg\"", "no object \"nobody\""}},
        {"UnknownBindingKey",
         Kinds(R"("onClick": [ {"target": "@a:SceneKinds", "call": "Bump", "args": 1} ])"),
         {"field \"SceneKinds.onClick[0]\"", "unknown key \"args\""}},
        {"UnknownPrefab",
         R"({"objects": [ {"id": "t", "prefab": "Nope"} ]})",
         {"object \"t\"", "prefab \"Nope\"", "Resources/Nope.prefab.json: no such file"}},
        {"UnsafePrefabName",
         R"({"objects": [ {"id": "t", "prefab": "../Scenes/First"} ]})",
         {"object \"t\", field \"prefab\"", "not a resource name"}},
        {"FaultyPrefab",
         R"({"objects": [ {"id": "t", "prefab": "Faulty"} ]})",
         {"object \"t\"", "Faulty.prefab.json: object \"box\", field \"SceneKinds.count\"",
          "expected a whole number"}},
        {"PrefabContainsItself",
         R"({"objects": [ {"id": "t", "prefab": "Loop"} ]})",
         {"object \"t\"", "contains itself"}},
        {"PrefabWithTwoRoots",
         R"({"objects": [ {"id": "t", "prefab": "TwoRoots"} ]})",
         {"exactly one root object"}},
        {"InstanceTransformOutsideOverrides",
         R"({"objects": [ {"id": "t", "prefab": "Crate", "transform": {}} ]})",
         {"object \"t\"", "takes \"transform\" inside \"overrides\""}},
        {"OverrideOfUnknownInnerObject",
         R"({"objects": [ {"id": "t", "prefab": "Crate", "overrides": {"objects": {"lidd": {"active": false}}}} ]})",
         {"object \"t\", field \"overrides.objects\"", "no object \"lidd\""}},
        {"OverrideFieldWithoutType",
         R"({"objects": [ {"id": "t", "prefab": "Crate", "overrides": {"fields": {"count": 2}}} ]})",
         {"object \"t\", field \"count\"", "\"Type.field\""}},
        {"OverrideOfMissingComponent",
         R"({"objects": [ {"id": "t", "prefab": "Crate", "overrides": {"fields": {"SceneProbe.label": "x"}}} ]})",
         {"object \"t\", field \"SceneProbe.label\"", "no SceneProbe component"}},
        {"OverrideOfWrongKind",
         R"({"objects": [ {"id": "t", "prefab": "Crate", "overrides": {"objects": {"lid": {"fields": {"SceneProbe.keep": 1}}}}} ]})",
         {"object \"t/lid\", field \"SceneProbe.keep\"", "expected true or false, got 1"}},
        {"IntPastSixtyFourBits",
         Kinds(R"("count": 18446744073709551615)"),
         {"field \"SceneKinds.count\"", "18446744073709551615 is out of range (-2147483648 to 2147483647)"}},
        {"IntPastItsField",
         Kinds(R"("count": 2147483648)"),
         {"field \"SceneKinds.count\"", "2147483648 is out of range"}},
        {"ListIntPastItsField",
         Kinds(R"("numbers": [1, -2147483649])"),
         {"field \"SceneKinds.numbers[1]\"", "out of range"}},
        {"FloatPastAFloat",
         Kinds(R"("speed": 1e39)"),
         {"field \"SceneKinds.speed\"", "out of range"}},
        {"VectorPastAFloat",
         Kinds(R"("point": [0, -1e39, 0])"),
         {"field \"SceneKinds.point\"", "out of range"}},
        {"PositionPastAFloat",
         R"({"objects": [ {"id": "a", "transform": {"position": [1e300, 0, 0]}} ]})",
         {"object \"a\", field \"transform.position\"", "out of range"}},
        {"ChildrenEightThousandDeep",
         NestedChildren(8000),
         {"nest more than 512 deep (inside object \"n254\")"}},
        {"ChildrenTooDeep",
         NestedChildren(101),
         {"object \"n99\", field \"children\"", "nest more than 100 levels deep"}},
        {"ParentsTooDeep",
         ParentChain(150),
         {"object \"n100\", field \"parent\"", "nest more than 100 levels deep"}},
        {"ListsNestedTooDeep",
         NestedLists(100000),
         {"nest more than 512 deep"}},
        {"OverrideUnknownKey",
         R"({"objects": [ {"id": "t", "prefab": "Crate", "overrides": {"colour": 1}} ]})",
         {"object \"t\", overrides", "unknown key \"colour\""}},
    };
    // The table is a local static, built on the first call and kept until the program ends, so the
    // returned reference stays valid.
    return cases;
}

// SceneFixture's constructor sets the asset root, which the prefab rows need in order to read
// their files; WithParamInterface adds GetParam, which TEST_P needs.
class SceneErrorsTest : public SceneFixture, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneErrorsTest, IsRefusedWithFileObjectAndField) {
    const PlanResult result = Parse(GetParam().text);
    // Stops here if the text was accepted, since there would be no error message to compare.
    ASSERT_FALSE(result.ok()) << "the file was accepted";
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. Faults inside a prefab file must also begin with the name of the scene that uses it.
    EXPECT_EQ(result.error.rfind("inline.scene.json: ", 0), 0u) << result.error;
    // These checks don't stop at the first failure, so one run shows every missing piece beside
    // the full message.
    for (const std::string& part : GetParam().message)
        EXPECT_NE(result.error.find(part), std::string::npos) << result.error;
}

// The lambda replaces the default numbering with the row's name, so a failure reads as
// ".../UnknownField" and a single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, SceneErrorsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs on the plain fixture, since it takes no row from the table.
TEST_F(SceneFixture, AHundredLevelsAndAHundredThousandObjectsAreRead) {
    // One level fewer than the refused row of 101, so the two together pin the limit at exactly
    // 100 for nested children.
    EXPECT_TRUE(Parse(NestedChildren(100)).ok());
    EXPECT_TRUE(Parse(ParentChain(100)).ok());
    std::string text = R"({"objects": [ {"id": "root"})";
    // All of these hang directly from the root, so the count is large while the hierarchy is only
    // two levels deep.
    for (int i = 0; i < 100000; ++i)
        text += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "root", "active": false})";
    const PlanResult result = Parse(text + "]}");
    ASSERT_TRUE(result.ok()) << result.error;
    // The list belongs to the plan held by result, so result must outlive this reference.
    const auto& objects = (*result.value)->objects;
    // The root plus the 100000 objects from the loop.
    ASSERT_EQ(objects.size(), 100001u);
    EXPECT_EQ(objects.back().id, "o99999");
    // A parent is stored as an index into this same list, and the root was written first.
    EXPECT_EQ(objects.back().parent, 0);
    EXPECT_FALSE(objects.back().active);
}

TEST_F(SceneFixture, CommentKeysAndNullReferencesAreAccepted) {
    // Keys that start with "//" are tried both on an object and among a component's fields, places
    // where other unknown keys are refused. Null is tried for both an object reference and an
    // asset, where a wrong name would be an error.
    const PlanResult result = Parse(R"({"objects": [ {"id": "a", "// note": "the controller",
        "components": [{"type": "SceneKinds", "fields": {"// why": 1, "target": null, "clip": null}}]} ]})");
    EXPECT_TRUE(result.ok()) << result.error;
}

}  // namespace
}  // namespace gw::test
