// The gameplay scene with trigger volumes made on the spot: a volume is put where the
// vehicle (or a worker, or the bucket) stands and the next physics step reports the
// entry, as when it drives in. Times are seconds from the moment of the entry.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Scenes/scripts/Player.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneReader.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace groundworks::test {

class TriggersFixture : public GamePlayFixture {
public:
    static inline const Vec3 kFarAway{0, -500, 0};

    /// "GamePlay" in testing mode: level `played` while `chosen` is the chosen level.
    void OpenTesting(int chosen, int played) {
        LevelSelection::LevelNO = chosen;
        Instantiate(Resources::Load("UsedAssets"));
        std::ifstream file(Assets::ScenePath("GamePlay"));
        std::stringstream text;
        text << file.rdbuf();
        std::string scene = text.str();
        const std::string plain = "\"isTesting\": false, \"levelIndex\": 0";
        const size_t at = scene.find(plain);
        ASSERT_NE(at, std::string::npos) << "the controller's testing fields moved";
        scene.replace(at, plain.size(), "\"isTesting\": true, \"levelIndex\": " + std::to_string(played));
        const PlanResult plan = SceneReader::Parse(scene, "GamePlay.scene.json");
        ASSERT_TRUE(plan.ok()) << plan.error;
        (*plan.value)->Instantiate(world, 1);
        Frames(1);
    }

    /// A trigger volume tagged `tag`, out of the way until it is entered.
    GameObject& Volume(const std::string& tag, const Vec3& size = {4, 3, 4}) {
        GameObject& v = world.CreateObject(tag + "Volume");
        v.tag = tag;
        v.transform().SetPosition(kFarAway);
        v.AddComponent<BoxCollider>().size = size;
        v.GetComponent<BoxCollider>()->isTrigger = true;
        return v;
    }
    /// A point with script T on a volume, out of the way until it is entered.
    template <class T>
    T& Point(const std::string& tag = "Untagged") {
        return Volume(tag).AddComponent<T>();
    }
    /// `volume` around `visitor`: entered at the next physics step, which this runs.
    void Enter(GameObject& volume, GameObject& visitor) {
        volume.transform().SetPosition(visitor.transform().position());
        Frames(2);
        entered = Now();
    }
    void Enter(GameObject& volume) { Enter(volume, Vehicle()); }
    void Enter(Component& point, GameObject& visitor) { Enter(point.gameObject(), visitor); }
    /// `volume` away from everything: left at the next physics step.
    void Leave(GameObject& volume) {
        volume.transform().SetPosition(kFarAway);
        Frames(2);
    }
    void Leave(Component& point) { Leave(point.gameObject()); }

    /// Seconds since the controller started.
    double Now() const { return static_cast<double>(world.frameCount() - 1) / 60.0; }
    /// Advances to `seconds` after the last entry.
    void Since(double seconds) { At(entered + seconds); }

    Player& VehiclePlayer() const { return *Vehicle().GetComponent<Player>(); }
    static std::weak_ptr<GameObject> Watch(GameObject& o) { return o.shared_from_this(); }

    double entered = 0;
};

}  // namespace groundworks::test
