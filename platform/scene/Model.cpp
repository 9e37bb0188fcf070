/*
 * Reads a .glb or .gltf file into a ScenePlan, a flat list of objects with parents, components and
 * field values. ReadModel loads the file through callbacks confined to the models folder and hands
 * it to a Builder. That walks the node tree, registers meshes, materials, textures and clips under
 * names that begin with the model's name, and lists meshes, materials and clips in the plan by
 * those names. What cannot be carried over is noted by Skip. A file that gives no plan yields a
 * placeholder and an error.
 */
#include "platform/scene/Model.h"

#include <tiny_gltf.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "platform/core/TypeRegistry.h"
#include "platform/packages/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Letter case counts: "Hero.GLB" does not end with ".glb".
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// "Props/Crate.glb" gives "Crate". The fallback keeps the root object from having an empty name
// and id.
std::string Stem(std::string_view name) {
    std::string stem = fs::path(std::string(name)).stem().string();
    return stem.empty() ? "Model" : stem;
}

float ToSrgb(float v) {
    // Negative input becomes 0, because pow of a negative number with a broken exponent is not a
    // number. Values above 1 are not clipped, which keeps strong glow: 0.5 gives about 0.735 and 4
    // about 1.82.
    v = std::max(v, 0.0f);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
}

Color SrgbOf(const std::vector<double>& linear, float alpha = 1) {
    // Numbers the list lacks stay at 1, so an empty list gives white. Alpha is a coverage and not
    // a light value, so it is copied without the curve.
    Color c(1, 1, 1, alpha);
    for (size_t i = 0; i < 3 && i < linear.size(); ++i) c[int(i)] = ToSrgb(float(linear[i]));
    if (linear.size() > 3) c.a = float(linear[3]);
    return c;
}

PlanField Text(const char* name, std::string value) { return {name, PlanValue{std::move(value)}}; }

// A missing type means the program was set up without it, not that a file is bad, so this throws
// and does not lead to a placeholder. Plan components keep the address of the result, so the
// registered type has to outlive them.
const TypeInfo& TypeNamed(const char* name) {
    const TypeInfo* t = TypeRegistry::Instance().Find(name);
    if (!t) throw std::logic_error(std::string("no registered type ") + name);
    return *t;
}

/// The placeholder for a file that cannot be read: a checkered box on the ground.
std::shared_ptr<ScenePlan> Placeholder(const std::string& file, std::string_view name) {
    auto plan = std::make_shared<ScenePlan>();
    plan->file = file;
    // Marks the plan, so that whoever receives it can tell the box from a model that was read.
    plan->placeholder = true;
    PlanObject o;
    o.id = "root";
    o.name = Stem(name);
    o.position = Vec3(0);
    PlanComponent filter{&TypeNamed("MeshFilter"), true, {Text("mesh", "Cube")}};
    filter.fields.push_back({"size", PlanValue{PlanValue::List{PlanValue{1.0}, PlanValue{1.0}, PlanValue{1.0}}}});
    PlanComponent renderer{&TypeNamed("MeshRenderer"), true,
                           {{"materials", PlanValue{PlanValue::List{PlanValue{std::string("checker:#ff00ff:#202020:4")}}}}}};
    o.components = {std::move(filter), std::move(renderer)};
    plan->objects.push_back(std::move(o));
    return plan;
}

// Reads a file's data only from inside the models folder: a .gltf cannot name
// "../../somewhere" or an absolute path for its buffers and pictures.
struct Confined {
    fs::path folder;
};

// Works on the text of the paths, after "a/../b" has been folded to "b". A part that begins with a
// dot is refused as well, which covers hidden files and the "." that results when the path is the
// folder itself. With folder "Models", "Models/tex/a.png" passes, while "Models/../x" becomes "x",
// whose relative path begins with "..".
bool Inside(const std::string& path, const Confined& c) {
    const fs::path p = fs::path(path).lexically_normal();
    const fs::path rel = p.lexically_relative(c.folder.lexically_normal());
    if (rel.empty() || rel.is_absolute()) return false;
    for (const auto& part : rel)
        if (part == ".." || (!part.empty() && part.string()[0] == '.')) return false;
    return true;
}

bool ConfinedExists(const std::string& path, void* user) {
    // A path outside the folder is reported as not there, before the disk is asked about it.
    return Inside(path, *static_cast<Confined*>(user)) && tinygltf::FileExists(path, nullptr);
}

bool ConfinedRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    if (!Inside(path, *static_cast<Confined*>(user))) {
        if (err) *err += "\"" + path + "\" is outside the models folder\n";
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

// Nothing is expanded, neither ~ nor variables, so the path Inside judges is the very path that is
// opened.
std::string ConfinedExpand(const std::string& path, void*) { return path; }

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are never written";
    return false;
}

// Turns one loaded glTF model into one plan. An instance serves a single Build, since the ids,
// visited nodes and caches gather over the run. It keeps only a reference to the model, which must
// outlive it; the plan and the registered resources hold copies of the data.
class Builder {
public:
    Builder(const tinygltf::Model& m, std::string key, std::string file) : m_(m), key_(std::move(key)) {
        plan_ = std::make_shared<ScenePlan>();
        plan_->file = std::move(file);
    }

    std::shared_ptr<ScenePlan> Build(std::string_view name, std::string& error) {
        if (m_.scenes.empty() && m_.nodes.empty()) {
            error = "the file has no scene and no nodes";
            return nullptr;
        }
        std::vector<int> roots;
        if (!m_.scenes.empty()) {
            // A missing or out-of-range default scene falls back to the first one.
            const int scene = m_.defaultScene >= 0 && size_t(m_.defaultScene) < m_.scenes.size() ? m_.defaultScene : 0;
            roots = m_.scenes[size_t(scene)].nodes;
        } else {
            // Without a scene, node 0 and what hangs below it stand for the whole file.
            roots.push_back(0);
        }
        // One node at the top named as the file is the model's root; otherwise the nodes
        // at the top hang under a root named after the file.
        const std::string stem = Stem(name);
        if (roots.size() == 1 && NodeName(roots[0]) == stem) {
            AddNode(roots[0], -1, 0);
        } else {
            PlanObject root;
            root.id = Unique(stem);
            root.name = stem;
            // The root takes index 0 before any node is added, so the 0 passed as parent below
            // refers to it. AddClips and PathOf also count on the root being at 0.
            plan_->objects.push_back(std::move(root));
            for (int n : roots) AddNode(n, 0, 0);
        }
        // Both steps look nodes up in objectOfNode_, so they come after the whole tree has been
        // walked: a joint may stand later in the tree than the mesh it bends.
        BindSkins();
        AddClips();
        if (!m_.cameras.empty()) Skip("cameras");
        // An extension the file merely declares is reported, even if the rest of the file loads
        // without it. The one left out here is read in MaterialName.
        for (const std::string& ext : m_.extensionsUsed)
            if (ext != "KHR_materials_emissive_strength") Skip("extension " + ext);
        return plan_;
    }

    std::string Skipped() const {
        std::string text;
        for (const std::string& s : skipped_) text += (text.empty() ? "" : ", ") + s;
        return text;
    }

private:
    // An unnamed node gets its index as a name: node 7 becomes "Node7". The index must be valid.
    std::string NodeName(int n) const {
        const std::string& given = m_.nodes[size_t(n)].name;
        return given.empty() ? "Node" + std::to_string(n) : given;
    }

    // An id for the plan: the name, made unique and free of the characters ids cannot hold.
    std::string Unique(const std::string& name) {
        std::string id = name;
        std::replace_if(id.begin(), id.end(), [](char c) { return c == '/' || c == ':' || c == '@'; }, '_');
        // Counts up until the set takes the id: three nodes named "Arm" become "Arm", "Arm_2" and
        // "Arm_3". Cleaning comes first, so "a/b" and "a:b" both become "a_b" and are told apart
        // here as well.
        std::string tried = id;
        for (int k = 2; !ids_.insert(tried).second; ++k) tried = id + "_" + std::to_string(k);
        return tried;
    }

    // A set, so a thing met a hundred times is told once, and Skipped lists the notes in
    // alphabetical order.
    void Skip(const std::string& what) { skipped_.insert(what); }

    // Adds a node and then its children, so a parent's index is always lower than its child's. The
    // visited set ends cycles and gives a node named by two parents to the first one that reaches
    // it. Below depth 64 nodes are left out with all that hangs from them, which bounds the
    // recursion.
    void AddNode(int n, int parent, int depth) {
        if (n < 0 || size_t(n) >= m_.nodes.size() || depth > 64 || !visited_.insert(n).second) return;
        const tinygltf::Node& node = m_.nodes[size_t(n)];
        PlanObject o;
        o.name = NodeName(n);
        o.id = Unique(o.name);
        o.parent = parent;
        Pose(node, o);
        // The place `o` will have once it is pushed below. It holds because nothing between here
        // and the push adds an object.
        const int index = int(plan_->objects.size());
        // A bad skin index becomes -1, the mark for a rigid mesh, so later steps can index the
        // skins without checking again.
        const int skin = node.skin >= 0 && size_t(node.skin) < m_.skins.size() ? node.skin : -1;
        if (node.mesh >= 0 && size_t(node.mesh) < m_.meshes.size()) AddMesh(node.mesh, skin, index, o);
        if (node.camera >= 0) Skip("cameras");
        if (!node.weights.empty()) Skip("morph targets");
        // Recorded for each node that became an object; BindSkins and ReadChannel take a node
        // missing here as outside the scene.
        objectOfNode_[n] = index;
        plan_->objects.push_back(std::move(o));
        for (int child : node.children) AddNode(child, index, depth + 1);
    }

    // glTF's frame is the game's with x the other way: positions and normals flip x,
    // turns keep their angle about x and reverse about y and z.
    static void Pose(const tinygltf::Node& node, PlanObject& o) {
        glm::vec3 t(0), s(1);
        glm::quat r(1, 0, 0, 0);
        if (node.matrix.size() == 16) {
            glm::mat4 m;
            // glTF lists matrices column by column, as glm stores them: number 12 lands in
            // m[3][0], the x of the translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = float(node.matrix[size_t(i)]);
            glm::vec3 skew;
            glm::vec4 perspective;
            glm::decompose(m, s, r, t, skew, perspective);
        } else {
            if (node.translation.size() == 3) t = {node.translation[0], node.translation[1], node.translation[2]};
            // glTF stores a turn as x, y, z, w, while this constructor takes w first.
            if (node.rotation.size() == 4)
                r = glm::quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                              float(node.rotation[2]));
            if (node.scale.size() == 3) s = {node.scale[0], node.scale[1], node.scale[2]};
        }
        o.position = Vec3(-t.x, t.y, t.z);
        // The turn is normalised because a file's numbers may be slightly off length 1. A quarter
        // turn about y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707), a quarter turn the other
        // way.
        o.rotation = QuatToEuler(glm::normalize(Quat(r.w, r.x, -r.y, -r.z)));
        // Scale needs no change: mirroring x before and after a scale along the axes cancels out.
        o.scale = s;
    }

    // Copies an accessor into a flat list of count * components numbers, whatever type the file
    // stores them in. False means the index, the layout, the range or the number type does not
    // fit. The list may already have been resized by then, so callers must not use it after a
    // false. Signed bytes and shorts are read only with `normalizedOk`, which the values of
    // animations pass.
    template <class T>
    bool Read(int accessorIndex, int components, std::vector<T>& out, bool normalizedOk = false) {
        if (accessorIndex < 0 || size_t(accessorIndex) >= m_.accessors.size()) return false;
        const tinygltf::Accessor& a = m_.accessors[size_t(accessorIndex)];
        // Only noted: the values of the underlying buffer view are still read, without the sparse
        // replacements. Without such a view the next check ends the read.
        if (a.sparse.isSparse) Skip("sparse accessors");
        if (a.bufferView < 0 || size_t(a.bufferView) >= m_.bufferViews.size()) return false;
        const tinygltf::BufferView& view = m_.bufferViews[size_t(a.bufferView)];
        if (view.buffer < 0 || size_t(view.buffer) >= m_.buffers.size()) return false;
        const std::vector<unsigned char>& data = m_.buffers[size_t(view.buffer)].data;
        const int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
        const int count = tinygltf::GetNumComponentsInType(uint32_t(a.type));
        if (size <= 0 || count != components) return false;
        // A stride of 0 means the elements lie packed: three floats then step by 12 bytes.
        const size_t stride = view.byteStride ? view.byteStride : size_t(size * count);
        const size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 16 need 2 * 16 + 12 = 44 bytes, not 48. The end is the nearer of the view's and
        // the buffer's. The count is tested first because count - 1 would wrap around at 0.
        if (a.count > 0 && start + stride * (a.count - 1) + size_t(size * count) > std::min(data.size(), view.byteOffset + view.byteLength))
            return false;
        out.resize(a.count * size_t(components));
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < components; ++c) {
                const unsigned char* p = &data[start + i * stride + size_t(c * size)];
                // A double holds every 32-bit whole number exactly, so large vertex indices come
                // through unchanged.
                double v = 0;
                switch (a.componentType) {
                    // Copied byte by byte with memcpy, as a value in the buffer need not lie at an
                    // address aligned for its type.
                    case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); v = f; break; }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); v = u; break; }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t u; std::memcpy(&u, p, 2); v = a.normalized ? u / 65535.0 : u; break; }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.0 : *p; break;
                    // Signed whole numbers come only normalised (turns of a clip, say).
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        int16_t i; std::memcpy(&i, p, 2);
                        if (!a.normalized || !normalizedOk) return false;
                        // The lowest short, -32768, would give slightly less than -1, so it is
                        // held at -1.
                        v = std::max(i / 32767.0, -1.0);
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_BYTE:
                        if (!a.normalized || !normalizedOk) return false;
                        v = std::max(int8_t(*p) / 127.0, -1.0);
                        break;
                    default: return false;
                }
                out[i * size_t(components) + size_t(c)] = T(v);
            }
        return true;
    }

    // A mesh is made once per file, and once more for each skin that bends it (its
    // joints count in that skin's list).
    void AddMesh(int meshIndex, int skin, int objectIndex, PlanObject& o) {
        // The entry is made even if MakeMesh returns no mesh, so a mesh that cannot be used is
        // tried once and not at each node that names it.
        auto [it, made] = meshes_.try_emplace({meshIndex, skin});
        if (made) it->second = MakeMesh(meshIndex, skin);
        const MeshAndMaterials& mm = it->second;
        // The node stays in the plan as an object without a renderer, since its children may still
        // have something to show.
        if (!mm.mesh) return;
        PlanValue::List materials;
        for (const std::string& name : mm.materials) materials.push_back(PlanValue{name});
        o.components.push_back({&TypeNamed("MeshFilter"), true, {Text("mesh", mm.mesh->name)}});
        const bool skinned = mm.mesh->skinned();
        o.components.push_back({&TypeNamed(skinned ? "SkinnedMeshRenderer" : "MeshRenderer"), true,
                                {{"materials", PlanValue{std::move(materials)}}}});
        // Notes where the renderer just added sits, for BindSkins to give it its bones later.
        if (skinned) skinned_.push_back({objectIndex, int(o.components.size()) - 1, skin});
    }

    // The bones of each skinned renderer, once every node has its object.
    void BindSkins() {
        for (const SkinnedAt& at : skinned_) {
            // One entry per joint, in the skin's order and with empty ones kept: the joint numbers
            // stored in the mesh count in this list, so leaving one out would shift all that
            // follow.
            PlanValue::List bones;
            for (int joint : m_.skins[size_t(at.skin)].joints) {
                const auto found = objectOfNode_.find(joint);
                // A joint outside the scene's tree holds its part of the mesh still.
                bones.push_back(found == objectOfNode_.end() ? PlanValue{} : PlanValue{PlanValue::ObjectRef{found->second}});
            }
            plan_->objects[size_t(at.object)].components[size_t(at.component)].fields.push_back(
                {"bones", PlanValue{std::move(bones)}});
        }
    }

    // The glTF frame mirrored into the game's: x the other way, for points and turns alike.
    static glm::mat4 Mirrored(const glm::mat4& m) {
        // The flip undoes itself, so Mirrored(a) * Mirrored(b) equals Mirrored(a * b), and bind
        // poses fit the object poses that Pose mirrors one by one. A shift of (2, 0, 0) becomes
        // (-2, 0, 0).
        const glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
        return flip * m * flip;
    }

    // Reads the joints, weights and bind poses of `skin` for the positions just added
    // (from `base` on); false when they cannot be read.
    bool ReadSkin(const tinygltf::Primitive& prim, int skin, size_t count, Mesh& mesh) {
        const auto attr = [&](const char* n) { auto f = prim.attributes.find(n); return f == prim.attributes.end() ? -1 : f->second; };
        std::vector<float> joints, weights;
        // All checks come before the first push, so a false leaves the mesh untouched and MakeMesh
        // can fill the gap with zeros.
        if (!Read(attr("JOINTS_0"), 4, joints) || !Read(attr("WEIGHTS_0"), 4, weights) || joints.size() != count * 4 ||
            weights.size() != count * 4)
            return false;
        if (attr("JOINTS_1") >= 0) Skip("more than four joints per vertex");
        const size_t jointCount = m_.skins[size_t(skin)].joints.size();
        for (size_t i = 0; i < count; ++i) {
            glm::u16vec4 j(0);
            Vec4 w(0);
            for (int k = 0; k < 4; ++k) {
                const float index = joints[i * 4 + size_t(k)];
                // A joint number outside the skin keeps joint 0 with weight 0, so it pulls at
                // nothing and the stored number stays in range.
                if (index >= 0 && size_t(index) < jointCount) {
                    j[k] = uint16_t(index);
                    w[k] = std::max(weights[i * 4 + size_t(k)], 0.0f);
                }
            }
            // Scaled back to a sum of 1, which dropped joints and rough files break. With weights
            // 0.5, 0.25, 0.25, 0 and the first joint out of range, 0.5 is left in total and the
            // result is 0, 0.5, 0.5, 0.
            const float total = w.x + w.y + w.z + w.w;
            mesh.joints.push_back(j);
            mesh.weights.push_back(total > 0 ? w / total : Vec4(0));  // none: the vertex stays in the bind pose
        }
        return true;
    }

    void ReadBindPoses(int skin, Mesh& mesh) {
        const tinygltf::Skin& s = m_.skins[size_t(skin)];
        std::vector<float> m;
        // The matrices count only if there is exactly one per joint; too few or too many are
        // treated like unreadable ones.
        const bool read = s.inverseBindMatrices >= 0 && Read(s.inverseBindMatrices, 16, m) && m.size() == s.joints.size() * 16;
        if (s.inverseBindMatrices >= 0 && !read) Skip("unreadable bind poses (left as they stand)");
        if (s.joints.size() > Mesh::kMaxJoints)
            Skip("skins of more than " + std::to_string(Mesh::kMaxJoints) + " joints (drawn in their bind pose)");
        // Identity for each joint first, so the list has its full length even when the file has no
        // matrices or they cannot be read.
        mesh.bindPoses.assign(s.joints.size(), glm::mat4(1));
        if (!read) return;
        for (size_t j = 0; j < s.joints.size(); ++j) {
            glm::mat4 pose;
            for (int i = 0; i < 16; ++i) pose[i / 4][i % 4] = m[j * 16 + size_t(i)];
            mesh.bindPoses[j] = Mirrored(pose);
        }
    }

    // The path of object `index` below the model's root ("" for the root itself).
    std::string PathOf(int index) const {
        // Climbs the parents and puts each name in front, stopping at index 0. With "Body" below
        // the root and "Arm" below that, "Arm" gives "Body/Arm".
        std::string path;
        for (int i = index; i > 0; i = plan_->objects[size_t(i)].parent)
            path = plan_->objects[size_t(i)].name + (path.empty() ? "" : "/" + path);
        return path;
    }

    // Each animation of the file becomes a clip, and the model's root an Animator that
    // lists them (playing none until told).
    void AddClips() {
        PlanValue::List names;
        for (size_t a = 0; a < m_.animations.size(); ++a) {
            const tinygltf::Animation& ga = m_.animations[a];
            auto clip = std::make_shared<AnimationClip>();
            clip->clipName = ga.name.empty() ? "Animation" + std::to_string(a) : ga.name;
            for (const tinygltf::AnimationChannel& gc : ga.channels) {
                ClipChannel channel;
                if (ReadChannel(ga, gc, channel)) {
                    // The times are sorted and not empty, as ReadChannel checked, so the last one
                    // is the channel's end.
                    clip->length = std::max(clip->length, channel.times.back());
                    clip->channels.push_back(std::move(channel));
                }
            }
            if (clip->channels.empty()) continue;  // all it moved was left out (and told)
            // A clip starts at its first key (an exporter may begin at a frame after 0),
            // so that a loop goes from its last pose straight back to its first.
            float first = clip->channels[0].times.front();
            // The earliest key of all channels is taken off every channel, so they keep their
            // timing against each other: keys at 1.0 .. 3.5 and 1.5 .. 2.0 become 0 .. 2.5 and 0.5
            // .. 1.0.
            for (const ClipChannel& c : clip->channels) first = std::min(first, c.times.front());
            for (ClipChannel& c : clip->channels)
                for (float& t : c.times) t -= first;
            clip->length -= first;
            // The index keeps two clips of the same name apart, as in "Hero.glb#clip0:Walk" and
            // "Hero.glb#clip1:Walk".
            const std::string name = key_ + "#clip" + std::to_string(a) + ":" + clip->clipName;
            AnimationClip::Register(name, clip);
            names.push_back(PlanValue{name});
        }
        // A model without usable clips gets no Animator at all.
        if (names.empty()) return;
        plan_->objects[0].components.push_back({&TypeNamed("Animator"), true, {{"clips", PlanValue{std::move(names)}}}});
    }

    // Fills `out` from one channel, or notes why not and returns false; the caller then throws the
    // partly filled channel away.
    bool ReadChannel(const tinygltf::Animation& ga, const tinygltf::AnimationChannel& gc, ClipChannel& out) {
        const std::string& what = gc.target_path;
        if (what == "weights") {
            Skip("morph target animations");
            return false;
        }
        const auto node = objectOfNode_.find(gc.target_node);
        if (node == objectOfNode_.end() || gc.sampler < 0 || size_t(gc.sampler) >= ga.samplers.size()) {
            Skip("animation channels on nodes outside the scene");
            return false;
        }
        const tinygltf::AnimationSampler& sampler = ga.samplers[size_t(gc.sampler)];
        // Any other word falls to Position here and is turned away by the next check.
        out.property = what == "rotation" ? ClipProperty::Rotation : what == "scale" ? ClipProperty::Scale : ClipProperty::Position;
        if (what != "rotation" && what != "scale" && what != "translation") {
            Skip("animation channels of " + what);
            return false;
        }
        out.interpolation = sampler.interpolation == "STEP"          ? ClipInterpolation::Step
                            : sampler.interpolation == "CUBICSPLINE" ? ClipInterpolation::CubicSpline
                                                                     : ClipInterpolation::Linear;
        const int components = out.property == ClipProperty::Rotation ? 4 : 3;
        std::vector<float> values;
        // A cubic spline stores an incoming slope, the value and an outgoing slope for each key,
        // so 5 keys of a rotation need 5 * 3 * 4 = 60 numbers. The check below insists on exactly
        // that many.
        const size_t perKey = out.interpolation == ClipInterpolation::CubicSpline ? 3 : 1;
        // Times must rise or stay equal, as the first and last are later taken as the channel's
        // start and end.
        if (!Read(sampler.input, 1, out.times) || out.times.empty() || !std::is_sorted(out.times.begin(), out.times.end()) ||
            !Read(sampler.output, components, values, true) || values.size() != out.times.size() * perKey * size_t(components)) {
            Skip("animation channels with unreadable keys");
            return false;
        }
        // Mirrors keys the way Pose mirrors nodes, so a clip moves an object in the frame it
        // stands in. Spline slopes take the same sign changes, since flipping a sign applies to a
        // slope as it does to its value.
        for (size_t i = 0; i < values.size(); i += size_t(components)) {
            const float* v = &values[i];
            switch (out.property) {
                case ClipProperty::Position: out.values.emplace_back(-v[0], v[1], v[2], 0); break;
                case ClipProperty::Rotation: out.values.emplace_back(v[0], -v[1], -v[2], v[3]); break;
                case ClipProperty::Scale: out.values.emplace_back(v[0], v[1], v[2], 0); break;
            }
        }
        out.path = PathOf(node->second);
        return true;
    }

    struct MeshAndMaterials {
        std::shared_ptr<Mesh> mesh;
        std::vector<std::string> materials;  // one per part
    };

    // Joins the primitives of one glTF mesh into a single Mesh with a part for each that could be
    // read. Positions, normals and uvs grow together, and with a skin joints and weights too, so
    // one index serves all of them. No mesh comes back when not one triangle is left.
    MeshAndMaterials MakeMesh(int meshIndex, int skin) {
        const tinygltf::Mesh& gm = m_.meshes[size_t(meshIndex)];
        auto mesh = std::make_shared<Mesh>();
        MeshAndMaterials out;
        for (const tinygltf::Primitive& prim : gm.primitives) {
            // A mode of -1, where the file states none, is taken as triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                Skip("lines and points");
                continue;
            }
            if (!prim.targets.empty()) Skip("morph targets");
            std::vector<float> pos, nor, uv;
            const auto attr = [&](const char* n) { auto f = prim.attributes.find(n); return f == prim.attributes.end() ? -1 : f->second; };
            if (!Read(attr("POSITION"), 3, pos)) {
                Skip("primitives without readable positions");
                continue;
            }
            const size_t count = pos.size() / 3;
            // Normals and uvs that are missing or do not match the number of positions are dropped
            // as a whole; the loop below then uses an upward normal and uv (0, 0).
            if (!Read(attr("NORMAL"), 3, nor) || nor.size() != pos.size()) nor.clear();
            if (!Read(attr("TEXCOORD_0"), 2, uv) || uv.size() != count * 2) uv.clear();
            if (attr("TEXCOORD_1") >= 0) Skip("second UV sets");
            std::vector<uint32_t> idx;
            if (prim.indices >= 0) {
                if (!Read(prim.indices, 1, idx)) {
                    Skip("primitives with unreadable indices");
                    continue;
                }
            } else {
                // Without indices the vertices are taken in file order, three to a triangle.
                idx.resize(count);
                for (size_t i = 0; i < count; ++i) idx[i] = uint32_t(i);
            }
            // Indices in the file count from the primitive's own first vertex, while the mesh
            // holds all primitives in one list. `base` moves them on: after a primitive of 24
            // vertices, index 0 of the next becomes 24.
            const uint32_t base = uint32_t(mesh->positions.size());
            if (skin >= 0 && !ReadSkin(prim, skin, count, *mesh)) {
                // Left rigid: every vertex stays where the bind pose has it.
                Skip("skinned primitives without readable joints and weights");
                // Zeros keep these lists as long as the positions will be, so the next primitive's
                // joints still line up with its vertices.
                mesh->joints.resize(base + count, glm::u16vec4(0));
                mesh->weights.resize(base + count, Vec4(0));
            }
            for (size_t i = 0; i < count; ++i) {
                mesh->positions.emplace_back(-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
                mesh->normals.push_back(nor.empty() ? Vec3(0, 1, 0) : Vec3(-nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]));
                // glTF's v runs down the picture; ours runs up.
                mesh->uvs.push_back(uv.empty() ? Vec2(0) : Vec2(uv[i * 2], 1 - uv[i * 2 + 1]));
            }
            Mesh::Part part{uint32_t(mesh->indices.size()), 0};
            // One or two indices left over at the end make no triangle and are ignored.
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                // A corner beyond this primitive's vertices drops the whole triangle; with `base`
                // added it could otherwise land on a vertex of another primitive.
                if (idx[t] >= count || idx[t + 1] >= count || idx[t + 2] >= count) continue;
                // The mirror turns the winding over: swap two corners back.
                mesh->indices.insert(mesh->indices.end(), {base + idx[t], base + idx[t + 2], base + idx[t + 1]});
            }
            part.indexCount = uint32_t(mesh->indices.size()) - part.firstIndex;
            // Added even if every triangle was dropped, so that parts and materials keep matching
            // by position.
            mesh->parts.push_back(part);
            out.materials.push_back(MaterialName(prim.material));
        }
        if (mesh->indices.empty()) return {};
        std::tie(mesh->boundsMin, mesh->boundsMax) = BoundsOf(mesh->positions);
        // A mesh with one part carries no part list, while its single material name is still
        // handed on.
        if (mesh->parts.size() == 1) mesh->parts.clear();
        if (skin >= 0) ReadBindPoses(skin, *mesh);
        const std::string meshName = gm.name.empty() ? "mesh" + std::to_string(meshIndex) : gm.name;
        const std::string skinned = skin >= 0 ? "@skin" + std::to_string(skin) : "";
        // The skin is part of the name because the same mesh under two skins is registered twice:
        // "Hero.glb#0@skin0:Body" and "Hero.glb#0@skin1:Body".
        Mesh::Register(key_ + "#" + std::to_string(meshIndex) + skinned + ":" + meshName, mesh);
        out.mesh = mesh;
        return out;
    }

    // Gives the name a renderer lists, and makes and registers the material the first time its
    // index comes up. A primitive without a valid material gets "Default".
    std::string MaterialName(int index) {
        if (index < 0 || size_t(index) >= m_.materials.size()) return "Default";
        const std::string name = key_ + "#material" + std::to_string(index);
        if (!madeMaterials_.insert(index).second) return name;
        const tinygltf::Material& gm = m_.materials[size_t(index)];
        auto mat = std::make_shared<Material>();
        const auto& pbr = gm.pbrMetallicRoughness;
        mat->color = SrgbOf(pbr.baseColorFactor);
        mat->metallic = float(pbr.metallicFactor);
        mat->roughness = float(pbr.roughnessFactor);
        float strength = 1;
        if (auto e = gm.extensions.find("KHR_materials_emissive_strength"); e != gm.extensions.end() &&
                                                                              e->second.Has("emissiveStrength"))
            strength = float(e->second.Get("emissiveStrength").GetNumberAsDouble());
        std::vector<double> glow = gm.emissiveFactor;
        // Multiplied while still linear, since the sRGB curve is not a straight line: a glow of
        // 0.5 at strength 8 is 4 in linear light and is converted after that.
        for (double& g : glow) g *= strength;
        mat->emissive = SrgbOf(glow);
        mat->alphaMode = gm.alphaMode == "BLEND" ? AlphaMode::Blend : gm.alphaMode == "MASK" ? AlphaMode::Mask : AlphaMode::Opaque;
        mat->alphaCutoff = float(gm.alphaCutoff);
        mat->normalScale = float(gm.normalTexture.scale);
        // Fills one picture slot. A negative index means the material has no such picture, and one
        // that cannot be used leaves the slot unset. A picture meant for a second UV set is noted
        // but still set, and then uses the first set.
        const auto slot = [&](const char* s, int texture, int texCoord) {
            if (texture < 0) return;
            if (texCoord != 0) Skip("second UV sets");
            if (auto t = TextureFor(texture)) mat->SetTexture(s, Ref<Texture>(t));
        };
        slot(Material::kMainTex, pbr.baseColorTexture.index, pbr.baseColorTexture.texCoord);
        slot(Material::kMetallicRoughnessMap, pbr.metallicRoughnessTexture.index, pbr.metallicRoughnessTexture.texCoord);
        slot(Material::kNormalMap, gm.normalTexture.index, gm.normalTexture.texCoord);
        slot(Material::kEmissionMap, gm.emissiveTexture.index, gm.emissiveTexture.texCoord);
        if (gm.occlusionTexture.index >= 0) Skip("occlusion maps");
        mat->name = name;
        Material::Register(name, mat);
        return name;
    }

    std::shared_ptr<Texture> TextureFor(int textureIndex) {
        if (textureIndex < 0 || size_t(textureIndex) >= m_.textures.size()) return nullptr;
        const int source = m_.textures[size_t(textureIndex)].source;
        if (source < 0 || size_t(source) >= m_.images.size()) return nullptr;
        // Kept by image and not by texture, so two glTF textures that share an image share one
        // Texture.
        if (auto it = textures_.find(source); it != textures_.end()) return it->second;
        const tinygltf::Image& image = m_.images[size_t(source)];
        std::shared_ptr<Texture> texture;
        // Takes only four channels of 8 bits with all their bytes present, as Texture pixels are
        // four bytes each.
        if (image.width > 0 && image.height > 0 && image.component == 4 && image.bits == 8 &&
            image.image.size() >= size_t(image.width) * size_t(image.height) * 4) {
            texture = std::make_shared<Texture>();
            texture->width = image.width;
            texture->height = image.height;
            texture->pixels = image.image;
            const std::string name = key_ + "#image" + std::to_string(source);
            Texture::Register(name, texture);
            texture->name = name;
        } else {
            Skip("pictures that are not 8-bit");
        }
        // An image that was refused is remembered as null, so it is not examined again.
        textures_[source] = texture;
        return texture;
    }

    const tinygltf::Model& m_;
    std::string key_;
    std::shared_ptr<ScenePlan> plan_;
    std::set<std::string> ids_;
    std::set<int> visited_;
    std::set<std::string> skipped_;
    // Places by index and not by pointer, because the vectors of objects are still growing when
    // these are noted, which moves their elements.
    struct SkinnedAt {
        int object, component, skin;
    };
    std::map<std::pair<int, int>, MeshAndMaterials> meshes_;  // by mesh and skin (-1: rigid)
    std::map<int, int> objectOfNode_;                         // node -> its object in the plan
    std::vector<SkinnedAt> skinned_;
    std::set<int> madeMaterials_;
    std::map<int, std::shared_ptr<Texture>> textures_;
};

}  // namespace

bool IsModelName(std::string_view name) { return EndsWith(name, ".glb") || EndsWith(name, ".gltf"); }

// Gives back a plan in every case: the model's own, or the placeholder together with `error`.
// `skipped` can be filled beside a good plan, as it tells what was left out and not that the
// reading failed.
ModelRead ReadModel(const std::string& folder, std::string_view name) {
    const std::string path = (fs::path(folder) / std::string(name)).string();
    ModelRead r;
    tinygltf::TinyGLTF loader;
    // The callbacks get this by address, so it has to stay in place until the loading is done.
    Confined confined{fs::path(folder)};
    loader.SetFsCallbacks({ConfinedExists, ConfinedExpand, ConfinedRead, RefuseWrite, &confined});
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    std::error_code ec;
    // Checked beforehand to give a plain reason; the error code keeps a path that cannot be
    // examined from throwing.
    if (!fs::is_regular_file(path, ec)) {
        err = "no such file";
    } else if (EndsWith(name, ".glb")) {
        ok = loader.LoadBinaryFromFile(&model, &err, &warn, path);
    } else {
        ok = loader.LoadASCIIFromFile(&model, &err, &warn, path);
    }
    if (ok) {
        Builder builder(model, std::string(name), path);
        // Build writes its reason into the same `err` the loader used, so the block below serves
        // failures of both.
        r.plan = builder.Build(name, err);
        r.skipped = builder.Skipped();
    }
    if (!r.plan) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // The loader's messages may end in line breaks, which are trimmed above so the error stays
        // tidy. An empty message gets a general reason instead.
        r.error = path + ": " + (err.empty() ? "not a glTF file" : err);
        r.plan = Placeholder(path, name);
    }
    return r;
}

}  // namespace gw
