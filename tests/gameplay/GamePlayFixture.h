// The gameplay scene as the game opens it: the start-up resource (the ad manager), then
// "GamePlay" for a chosen level, over an empty saved data store and the SDK stand-ins at
// app start. Time goes on in frames of 1/60 s, so a wait of s seconds is 60 s frames.
#pragma once

#include <cmath>
#include <string>

#include "AdmobAdManager/AdmobAdManager.h"
#include "Scenes/scripts/GamePlay.h"
#include "Scenes/scripts/LevelSelection.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/audio/Audio.h"
#include "platform/packages/vehicle/VehicleController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/ads/Network.h"
#include "platform/render/Texture.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "tests/support/WorldFixture.h"

namespace groundworks {

// Tests set the countdown near its edges instead of playing 15 minutes.
struct GamePlayTestAccess {
    static void SetTimeLeft(GamePlay& g, float seconds) { g.totalSeconds = seconds; }
};

namespace test {

class GamePlayFixture : public gw::test::WorldFixture {
public:
    GamePlayFixture() {
        PlayerPrefs::ResetForTests();
        sdk::Reset();
        Resources::ClearCache();
        Assets::SetRoot(GW_SOURCE_DIR);
        Texture::SetFolder(GW_SOURCE_DIR "/Resources/Textures");  // the menu's pictures, for the way out
    }
    ~GamePlayFixture() override {
        sdk::Reset();
        Assets::SetRoot("");
        Texture::SetFolder(".");
        PlayerPrefs::ResetForTests();
    }

    /// The start-up objects, then "GamePlay" woken with `level` chosen (not yet started).
    void Open(int level) {
        LevelSelection::LevelNO = level;
        Instantiate(Resources::Load("UsedAssets"));
        const LoadResult loaded = SceneManager::LoadSceneNow(world, "GamePlay");
        ASSERT_TRUE(loaded.ok) << loaded.error;
    }
    /// Open, then the first frame: the controller has started.
    void Play(int level) {
        Open(level);
        Frames(1);
    }
    /// Advances to `seconds` after the controller started (its start frame is frame 1).
    void At(double seconds) {
        const int64_t target = 1 + std::llround(seconds * 60.0);
        while (world.frameCount() < target) world.Tick(kFrame);
    }

    GamePlay& Controller() const { return Get<GamePlay>("GamePlay"); }
    GameObject& Find(const std::string& path) const {
        GameObject* o = world.Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) const {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error(path + " has no " + T::kTypeName);
        return *c;
    }
    bool Active(const Ref<GameObject>& o) const { return o->activeInHierarchy(); }
    bool Active(const std::string& path) const { return Find(path).activeInHierarchy(); }
    bool DrivingCameraOn() const { return Controller().MainCamera->GetComponent<Camera>()->enabled(); }
    std::string TimerText() const { return Controller().timerText->text; }
    GameObject& Vehicle() const { return *Controller().Players[Controller().selectedLevel]; }
    Rigidbody& VehicleBody() const { return *Vehicle().GetComponent<Rigidbody>(); }
    /// Starts one of the controller's sequences on `owner`, as a trigger does on its object.
    void StartOn(GameObject& owner, Sequence sequence) { world.StartSequence(owner, nullptr, std::move(sequence)); }

    /// Game seconds an ad break's interstitial request adds to the 4 s wait after it:
    /// the ad manager holds time scale 0 for its loading panel and while the ad is up.
    static double AdHoldSeconds() {
        return AdmobAdManager::kLoadingPanelSeconds +
               ads::Network::Instance().Settings().For(ads::AdFormat::Interstitial).showLength;
    }
};

}  // namespace test
}  // namespace groundworks
