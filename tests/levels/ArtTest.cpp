// The site's models as the levels use them: the truck's wheels turn and ride the ground,
// the dust over the bed is particles, the cut-scenes' loaders tip their bucket over the
// bed where their camera looks, and what a vehicle can hit is what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Scenes/scripts/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {
namespace {

// An axis-aligned box in world space.
struct Box {
    Vec3 min{1e9f}, max{-1e9f};
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const glm::mat4& m, const Vec3& lo, const Vec3& hi) {
        for (int k = 0; k < 8; ++k)
            Add(Vec3(m * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1)));
    }
    bool empty() const { return min.x > max.x; }
};

// The box of each mesh drawn at or below `t`.
void Drawn(Transform& t, std::vector<Box>& out) {
    if (t.gameObject().activeInHierarchy())
        if (auto* f = t.gameObject().GetComponent<MeshFilter>(); f && f->mesh.TryGet()) {
            Box b;
            b.Add(f->ModelMatrix(), f->mesh.TryGet()->boundsMin, f->mesh.TryGet()->boundsMax);
            out.push_back(b);
        }
    for (Transform* c : t.children()) Drawn(*c, out);
}

class ArtTest : public GamePlayFixture {};

TEST_F(ArtTest, TheTrucksWheelsSpinSteerAndStandOnTheGround) {
    Play(0);
    At(26);  // past the opening
    VehicleController& vehicle = *Vehicle().GetComponent<VehicleController>();
    ASSERT_EQ(vehicle.wheels.size(), 4u);
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    Quat before[4];
    for (int i = 0; i < 4; ++i) {
        Transform* wheel = vehicle.wheels[i].TryGet();
        ASSERT_NE(wheel, nullptr) << names[i];
        EXPECT_EQ(wheel->gameObject().name, names[i]);
        EXPECT_TRUE(wheel->IsChildOf(Vehicle().transform())) << "the wheels belong to the truck's own model";
        before[i] = glm::inverse(Vehicle().transform().rotation()) * wheel->rotation();
    }
    Input::SetKey("W", true);
    Input::SetKey("D", true);
    Seconds(1.5);
    Input::SetKey("W", false);
    Frames(1);
    ASSERT_GT(vehicle.SpeedKmh(), 5);
    const Quat truck = Vehicle().transform().rotation();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const Transform& wheel = *vehicle.wheels[i].TryGet();
        const Quat turn = glm::inverse(truck) * wheel.rotation() * glm::inverse(before[i]);
        const Vec3 axle = turn * Vec3(1, 0, 0);  // where the axle points now, in the truck's frame
        const float steer = std::atan2(-axle.z, axle.x) * Mathf::Rad2Deg;
        if (i < 2)
            EXPECT_GT(std::abs(steer), 5.0f) << "a front wheel turns with the steering";
        else
            EXPECT_LT(std::abs(steer), 1.0f) << "a rear wheel does not steer";
        const Vec3 up = turn * Vec3(0, 1, 0);
        EXPECT_LT(up.y, 0.999f) << "the wheel has not spun about its axle";
        // On the level road, the tyre's bottom is on the ground.
        EXPECT_NEAR(wheel.position().y - vehicle.wheelRadius, 0.0f, 0.12f);
    }
    Input::Clear();
}

TEST_F(ArtTest, TheDustOverTheBedIsParticlesWhileItIsOn) {
    Play(4);
    At(26);
    GameObject& dust = *Vehicle().GetComponent<Player>()->particles;
    ParticleSystem* particles = dust.GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(dust.transform().IsChildOf(Vehicle().transform()));
    dust.SetActive(true);
    Seconds(0.5);
    EXPECT_GT(particles->liveCount(), 10);
    const Vec3 at = Vehicle().transform().InverseTransformPoint(dust.transform().position());
    EXPECT_GT(at.y, 1.0f) << "the dust rises from the bed";
    dust.SetActive(false);
}

// Each loader's cut-scene: the truck is put at the pick-up place, the loader's animator
// runs; at some moment its bucket is over the bed, high enough to tip into it, and in
// its camera's view; the machine itself stops short of the truck (only its bucket
// reaches over the bed).
struct Loader {
    int level;
    Sequence (GamePlay::*scene)();
    const char* path;
};

class LoaderTest : public ArtTest, public ::testing::WithParamInterface<Loader> {
protected:
    /// The drawn pieces under `root`, leaving out the subtree named `skip`.
    static std::vector<const MeshFilter*> Pieces(const GameObject& root, std::string_view skip = {}) {
        std::vector<const MeshFilter*> out;
        std::function<void(const Transform&)> walk = [&](const Transform& t) {
            if (!skip.empty() && t.gameObject().name == skip) return;
            if (const auto* f = t.gameObject().GetComponent<MeshFilter>(); f && f->mesh.Lock() && t.gameObject().activeInHierarchy())
                out.push_back(f);
            for (const Transform* c : t.children()) walk(*c);
        };
        walk(root.transform());
        return out;
    }
    /// The first piece of `a` with a point (of a 3x3x3 grid over its bounds) inside a piece
    /// of `b`, as "a-piece in b-piece"; "" when none is.
    static std::string Overlap(const std::vector<const MeshFilter*>& a, const std::vector<const MeshFilter*>& b) {
        for (const MeshFilter* p : a) {
            const auto mesh = p->mesh.Lock();
            const glm::mat4 model = p->ModelMatrix();
            for (const MeshFilter* q : b) {
                const auto other = q->mesh.Lock();
                const glm::mat4 into = glm::inverse(q->ModelMatrix()) * model;
                for (int i = 0; i < 27; ++i) {
                    const Vec3 f(i % 3 * 0.5f, i / 3 % 3 * 0.5f, i / 9 * 0.5f);
                    const Vec3 at = Vec3(into * glm::vec4(glm::mix(mesh->boundsMin, mesh->boundsMax, f), 1));
                    if (glm::all(glm::greaterThan(at, other->boundsMin + 0.02f)) && glm::all(glm::lessThan(at, other->boundsMax - 0.02f)))
                        return p->gameObject().name + " in " + q->gameObject().name;
                }
            }
        }
        return "";
    }
};

TEST_P(LoaderTest, TheBucketTipsOverTheBedWhereTheCameraLooks) {
    const Loader& loader = GetParam();
    Play(loader.level);
    At(26);
    GamePlay& g = Controller();
    StartOn(Vehicle(), (g.*loader.scene)());
    const double start = static_cast<double>(world.frameCount()) / 60;
    GameObject& machine = Find(loader.path);
    GameObject& bucket = Find(std::string(loader.path) + "/Model/FrontFrame/LoaderArms/LoaderBucket");
    bool overBed = false, seen = false;
    float closest = 1e9f;
    std::string through;  // the first piece of the machine (its bucket aside) found inside the truck
    const auto truck = Pieces(Vehicle());
    while (static_cast<double>(world.frameCount()) / 60 < start + 12) {
        Frames(1);
        if (!machine.GetComponent<Animator>()->enabled()) continue;
        if (through.empty()) through = Overlap(Pieces(machine, "LoaderBucket"), truck);
        const Vec3 local = Vehicle().transform().InverseTransformPoint(bucket.transform().position());
        closest = std::min(closest, std::abs(local.x) + std::max(0.0f, std::abs(local.z + 0.75f) - 1.3f));
        if (std::abs(local.x) < 1.0f && local.z > -2.1f && local.z < 0.65f && local.y > 1.5f) {
            overBed = true;
            for (Camera* camera : Camera::allCameras()) {
                if (camera->depth < 5) continue;  // the cut-scene's view, not the driving camera
                const glm::vec4 clip = camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix() *
                                       glm::vec4(bucket.transform().position(), 1);
                seen |= clip.w > 0 && std::abs(clip.x) < clip.w && std::abs(clip.y) < clip.w;
            }
        }
    }
    EXPECT_TRUE(overBed) << "closest the bucket came to the bed: " << closest << " m";
    EXPECT_TRUE(seen) << "the cut-scene's camera does not see the bucket over the bed";
    EXPECT_EQ(through, "") << "the machine drives into the truck";
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderTest,
                         ::testing::Values(Loader{2, &GamePlay::PickSceneFucntion2, "LoadingMachine1"},
                                           Loader{6, &GamePlay::PickSceneFucntion3, "LoadingMachine2"}));

// Every solid thing the dressing puts in a level (props, obstacles, the broken machines)
// is hit where it is drawn: its collider's box and the box of its meshes within a
// vehicle's reach (those that start less than 2.5 m above its foot; a crane's jib is out
// of reach) agree within 0.3 m.
class SolidTest : public ArtTest, public ::testing::WithParamInterface<int> {};

void CheckSolids(Transform& t, int& checked) {
    for (Transform* c : t.children()) {
        GameObject& o = c->gameObject();
        auto* box = o.GetComponent<BoxCollider>();
        std::vector<Box> meshes;
        Drawn(*c, meshes);
        if (!box || box->isTrigger || meshes.empty() || o.GetComponent<Rigidbody>()) {
            CheckSolids(*c, checked);
            continue;
        }
        SCOPED_TRACE(o.name);
        Box hit, drawn;
        hit.Add(c->localToWorldMatrix(), box->center - box->size * 0.5f, box->center + box->size * 0.5f);
        for (const Box& m : meshes)
            if (m.min.y < hit.min.y + 2.5f) {
                drawn.Add(m.min);
                drawn.Add(m.max);
            }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hit.min[axis], drawn.min[axis], 0.3f) << "axis " << axis;
            EXPECT_NEAR(hit.max[axis], drawn.max[axis], 0.3f) << "axis " << axis;
        }
        ++checked;
    }
}

TEST_P(SolidTest, WhatIsHitIsWhatIsDrawn) {
    Play(GetParam());
    At(1);
    int checked = 0;
    CheckSolids(Find("Level" + std::to_string(GetParam())).transform(), checked);
    EXPECT_GT(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolidTest, ::testing::Range(0, 10));

}  // namespace
}  // namespace groundworks::test
