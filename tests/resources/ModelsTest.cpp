// The committed art under Resources/: every model is a sound glTF binary within the
// triangle budget, the machines have the nodes the game turns, where the game turns
// them, every texture loads, and the whole folder keeps to its size budget.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <nlohmann/json.hpp>

#include "platform/packages/vehicle/VehicleController.h"
#include "platform/render/Texture.h"
#include "platform/scene/Assets.h"

namespace gw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kTriangleBudget = 20000;
constexpr uintmax_t kResourcesBudget = 40ull * 1024 * 1024;

const fs::path kResources = fs::path(GW_SOURCE_DIR) / "Resources";

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// A .glb file: its JSON, the size of its binary chunk, or what is wrong with it.
struct Glb {
    json doc;
    size_t binSize = 0;
    std::string error;
};

Glb ReadGlb(const fs::path& path) {
    Glb g;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 20 || std::memcmp(b.data(), "glTF", 4) != 0 || U32(&b[4]) != 2 || U32(&b[8]) != b.size()) {
        g.error = "not a glTF 2 binary of the length its header gives";
        return g;
    }
    const size_t jsonSize = U32(&b[12]);
    if (std::memcmp(&b[16], "JSON", 4) != 0 || 20 + jsonSize > b.size()) {
        g.error = "the first chunk is not JSON inside the file";
        return g;
    }
    g.doc = json::parse(b.begin() + 20, b.begin() + 20 + long(jsonSize), nullptr, false);
    if (g.doc.is_discarded()) g.error = "the JSON chunk does not parse";
    const size_t bin = 20 + jsonSize;
    if (bin + 8 <= b.size() && std::memcmp(&b[bin + 4], "BIN", 4) == 0) g.binSize = U32(&b[bin]);
    return g;
}

// Triangles drawn for the whole scene: each node's mesh counted once per node using it.
int Triangles(const json& doc) {
    int total = 0;
    for (const json& node : doc.value("nodes", json::array())) {
        if (!node.contains("mesh")) continue;
        for (const json& prim : doc["meshes"][node["mesh"].get<size_t>()]["primitives"]) {
            if (prim.value("mode", 4) != 4) continue;  // only triangle lists are drawn as triangles
            const json& counted = prim.contains("indices") ? doc["accessors"][prim["indices"].get<size_t>()]
                                                           : doc["accessors"][prim["attributes"]["POSITION"].get<size_t>()];
            total += counted["count"].get<int>() / 3;
        }
    }
    return total;
}

// The nodes by name, each with its parent's name ("" at the top).
struct Node {
    json value;
    std::string parent;
};
std::map<std::string, Node> NodesByName(const json& doc) {
    std::map<std::string, Node> byName;
    const json& nodes = doc["nodes"];
    for (const json& n : nodes) byName[n.value("name", "")] = Node{n, ""};
    for (const json& n : nodes)
        for (const json& child : n.value("children", json::array()))
            byName[nodes[child.get<size_t>()].value("name", "")].parent = n.value("name", "");
    return byName;
}

// A node's translation in the game's axes (glTF's x points the other way).
Vec3 GamePosition(const json& node) {
    const json t = node.value("translation", json::array({0, 0, 0}));
    return {-t[0].get<float>(), t[1].get<float>(), t[2].get<float>()};
}

// A node's turn about x in degrees (the only turn the arm's joints make).
float PitchDegrees(const json& node) {
    const json q = node.value("rotation", json::array({0, 0, 0, 1}));
    return 2.0f * std::atan2(q[0].get<float>(), q[3].get<float>()) * 180.0f / 3.14159265f;
}

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(ModelsTest, EveryModelIsAGlbWithinTheTriangleBudgetAndItsBuffers) {
    int models = 0;
    for (const auto& entry : fs::directory_iterator(kResources / "Models")) {
        if (entry.path().extension() != ".glb") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++models;
        const Glb g = ReadGlb(entry.path());
        ASSERT_EQ(g.error, "");
        const int triangles = Triangles(g.doc);
        EXPECT_GT(triangles, 0);
        EXPECT_LE(triangles, kTriangleBudget);
        for (const json& view : g.doc.value("bufferViews", json::array()))
            EXPECT_LE(view.value("byteOffset", size_t(0)) + view["byteLength"].get<size_t>(), g.binSize)
                << "a buffer view runs past the binary chunk";
    }
    EXPECT_GE(models, 10);
}

TEST(ModelsTest, TheTrucksWheelsSitOnTheVehiclesAxles) {
    const Glb g = ReadGlb(kResources / "Models" / "Truck.glb");
    ASSERT_EQ(g.error, "");
    const auto nodes = NodesByName(g.doc);
    for (const char* part : {"Chassis", "Cab", "Bed", "HeadlightL", "HeadlightR", "TaillightL", "TaillightR"})
        EXPECT_EQ(nodes.count(part), 1u) << part;
    // The wheels in the order of the vehicle's wheel positions, the axle a rest length below each.
    const VehicleController defaults;
    const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    ASSERT_EQ(defaults.wheelPositions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(wheels[i]);
        ASSERT_EQ(nodes.count(wheels[i]), 1u);
        const Node& wheel = nodes.at(wheels[i]);
        EXPECT_EQ(wheel.parent, "Truck");
        const Vec3 axle = defaults.wheelPositions[i] - Vec3(0, defaults.suspensionRestLength, 0);
        ExpectNear(GamePosition(wheel.value), axle);
        const std::string corner = std::string(wheels[i]).substr(5);
        EXPECT_EQ(nodes.at("Tyre" + corner).parent, wheels[i]);
        EXPECT_EQ(nodes.at("Rim" + corner).parent, wheels[i]);
    }
}

// The scene's objects by id, each with its parent's id (from "parent" or "children").
void SceneIds(const json& objects, const std::string& parent, std::map<std::string, std::pair<json, std::string>>& out) {
    for (const json& o : objects) {
        const std::string id = o.value("id", "");
        out[id] = std::make_pair(o, o.contains("parent") ? o["parent"].get<std::string>() : parent);
        if (o.contains("children")) SceneIds(o["children"], id, out);
    }
}

// The arm's controller turns the pieces of an Excavator.glb instance; each piece it names
// is a node of the model, hung where the controller's joints expect it, and the bucket
// carries the volumes the dig and the dump are found by.
TEST(ModelsTest, TheArmTurnsTheExcavatorModelsOwnPieces) {
    std::ifstream in(fs::path(GW_SOURCE_DIR) / "Scenes" / "GamePlay.scene.json");
    const json scene = json::parse(in);
    std::map<std::string, std::pair<json, std::string>> ids;
    SceneIds(scene["objects"], "", ids);
    ASSERT_EQ(ids.count("excavator"), 1u);
    const json* fields = nullptr;
    for (const json& c : ids.at("excavator").first["components"])
        if (c["type"] == "ExcivtorControllar") fields = &c["fields"];
    ASSERT_NE(fields, nullptr);

    const Glb g = ReadGlb(kResources / "Models" / "Excavator.glb");
    ASSERT_EQ(g.error, "");
    const auto nodes = NodesByName(g.doc);
    // Each field, the node it turns and that node's parent in the model.
    const std::map<std::string, std::pair<std::string, std::string>> pieces = {
        {"mainBody", {"Body", "Excavator"}},          {"firstArm", {"FirstArm", "Body"}},
        {"firstArmShafit", {"FirstArmShaft", "FirstArm"}}, {"firstArmShaftHolder", {"FirstArmShaftHolder", "FirstArm"}},
        {"secondArm", {"SecondArm", "FirstArm"}},     {"armShaft", {"ArmShaft", "SecondArm"}},
        {"armShaftHolder", {"ArmShaftHolder", "SecondArm"}}, {"bucket", {"Bucket", "SecondArm"}},
        {"bucketShafit", {"BucketShaft", "SecondArm"}}, {"bucketHolder", {"BucketHolder", "SecondArm"}}};
    std::string instance;
    for (const auto& [field, piece] : pieces) {
        SCOPED_TRACE(field);
        const std::string ref = fields->value(field, "");
        const size_t slash = ref.find('/');
        ASSERT_TRUE(ref.starts_with("@") && slash != std::string::npos) << ref;
        if (instance.empty()) instance = ref.substr(1, slash - 1);
        EXPECT_EQ(ref, "@" + instance + "/" + piece.first) << "every piece of one instance";
        ASSERT_EQ(nodes.count(piece.first), 1u);
        EXPECT_EQ(nodes.at(piece.first).parent, piece.second);
    }
    ASSERT_EQ(ids.count(instance), 1u);
    EXPECT_EQ(ids.at(instance).first.value("prefab", ""), "Excavator.glb");

    // Under the model's bucket: the volume the dig spot knows it by, its load, the dump volume.
    std::map<std::string, json> onBucket;
    for (const auto& [id, entry] : ids)
        if (entry.second == instance + "/Bucket") onBucket[entry.first.value("name", id)] = entry.first;
    for (const char* name : {"Load", "DumpTrigger"}) EXPECT_EQ(onBucket.count(name), 1u) << name;
    bool tagged = false;
    for (const auto& [name, o] : onBucket) tagged |= o.value("tag", "") == "Bucket";
    EXPECT_TRUE(tagged) << "no object under the bucket is tagged Bucket";
}

TEST(ModelsTest, ThePeopleHaveTheirLimbsAndTheirClips) {
    for (const char* file : {"Worker.glb", "RepairWorker.glb", "Inspector.glb"}) {
        SCOPED_TRACE(file);
        const Glb g = ReadGlb(kResources / "Models" / file);
        ASSERT_EQ(g.error, "");
        const auto nodes = NodesByName(g.doc);
        for (const char* limb : {"Hips", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"})
            EXPECT_EQ(nodes.count(limb), 1u) << limb;
        // One mesh bent by those limbs and the knees and elbows below them.
        ASSERT_EQ(g.doc.value("skins", json::array()).size(), 1u);
        std::set<std::string> joints;
        for (const json& j : g.doc["skins"][0]["joints"]) joints.insert(g.doc["nodes"][j.get<size_t>()].value("name", ""));
        for (const char* joint : {"Hips", "Torso", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR", "LegL", "ShinL", "LegR", "ShinR"})
            EXPECT_EQ(joints.count(joint), 1u) << joint;
        std::vector<std::string> clips;
        for (const json& a : g.doc.value("animations", json::array())) clips.push_back(a.value("name", ""));
        EXPECT_EQ(clips, (std::vector<std::string>{"Idle", "Walk"}));
    }
    // The level's "spanner" clip turns the repair worker's spanner in his hand.
    const Glb g = ReadGlb(kResources / "Models" / "RepairWorker.glb");
    const auto nodes = NodesByName(g.doc);
    ASSERT_EQ(nodes.count("Spanner"), 1u);
    EXPECT_EQ(nodes.at("Spanner").parent, "ForearmR");
}

// The pictures the screens show as they are (avatars, flags): named by the scene files
// themselves. Every other texture is tiled over surfaces by a material.
std::set<std::string> ScreenPictures() {
    std::set<std::string> names;
    const std::regex png("\"([A-Za-z0-9_-]+\\.png)\"");
    for (const auto& entry : fs::directory_iterator(fs::path(GW_SOURCE_DIR) / "Scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), png), done; it != done; ++it) names.insert((*it)[1]);
    }
    return names;
}

TEST(ResourcesTest, EveryTextureLoadsAndTheFolderKeepsToItsBudget) {
    Assets::SetRoot(GW_SOURCE_DIR);
    const std::set<std::string> pictures = ScreenPictures();
    int textures = 0;
    for (const auto& entry : fs::directory_iterator(kResources / "Textures")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto t = Texture::Find(name);
        ASSERT_NE(t, nullptr);
        if (!pictures.count(name)) {
            EXPECT_EQ(t->width, t->height);
            EXPECT_EQ(t->width & (t->width - 1), 0) << "a power of two, for mipmaps and tiling";
        }
        ++textures;
    }
    EXPECT_GE(textures, 10);
    Assets::SetRoot("");

    uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kResources))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_LE(bytes, kResourcesBudget) << "Resources/ holds " << bytes / (1024 * 1024) << " MB";
}

}  // namespace
}  // namespace gw::test
