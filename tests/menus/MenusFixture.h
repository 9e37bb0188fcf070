// A headless World on the game's own scenes and resources, with an empty saved data
// store, the SDK stand-ins at app start and a URL opener that only records.
#pragma once

#include <string>

#include "Scenes/scripts/BackGroundMusicController.h"
#include "platform/audio/Audio.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "tests/support/WorldFixture.h"

namespace groundworks::test {

class MenusFixture : public gw::test::WorldFixture {
protected:
    MenusFixture() {
        PlayerPrefs::ResetForTests();
        sdk::Reset();
        Resources::ClearCache();
        Assets::SetRoot(GW_SOURCE_DIR);
        Texture::SetFolder(GW_SOURCE_DIR "/Resources/Textures");
        Application::SetUrlOpener([](const std::string&) { return true; });
    }
    ~MenusFixture() override {
        sdk::Reset();
        Assets::SetRoot("");
        Texture::SetFolder(".");
        PlayerPrefs::ResetForTests();
    }

    /// Opens `scene` at once, as the host opens the first scene.
    void Open(const std::string& scene) {
        const LoadResult loaded = SceneManager::LoadSceneNow(world, scene);
        ASSERT_TRUE(loaded.ok) << loaded.error;
    }
    /// What the first scene's Starter makes (the ad manager, the music), without its 8 s.
    void StartUp() { Instantiate(Resources::Load("UsedAssets")); }
    /// The start-up objects, then `scene`, started and through its first frame.
    void StartIn(const std::string& scene) {
        StartUp();
        Open(scene);
        Frames(1);
    }

    /// Runs frames of 1/60 s until `seconds` of game time have passed. Full-screen ads
    /// hold the game still for a while, and the menus' waits are in game time.
    void GameSeconds(double seconds) {
        const int64_t end = world.gameNanos() + static_cast<int64_t>(std::llround(seconds * 1e9));
        for (int guard = 0; world.gameNanos() < end && guard < 1000000; ++guard) world.Tick(kFrame);
    }

    std::string Scene() const { return SceneManager::GetActiveSceneName(world); }
    GameObject& At(const std::string& path) const {
        GameObject* o = world.Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) const {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error(path + " has no " + T::kTypeName);
        return *c;
    }
    bool Active(const std::string& path) const { return At(path).activeInHierarchy(); }
    std::string TextOf(const std::string& path) const { return Get<Text>(path).text; }
    /// A click as the player makes one; it lands in the next frame.
    void Click(const std::string& path) {
        UiInput::Of(world).Click(At(path));
        Frames(1);
    }
    void Slide(const std::string& path, float value) {
        UiInput::Of(world).SetSlider(At(path), value);
        Frames(1);
    }
    void Type(const std::string& path, const std::string& text) {
        UiInput::Of(world).Type(At(path), text);
        Frames(1);
    }
    /// The surviving background music's source.
    AudioSource& MusicSource() const {
        BackGroundMusicController* music = BackGroundMusicController::Instance();
        if (!music) throw std::runtime_error("no background music");
        return *music->gameObject().GetComponent<AudioSource>();
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (const auto& o : world.Objects()) n += !o->IsDestroyed() && o->name == name;
        return n;
    }
};

}  // namespace groundworks::test
