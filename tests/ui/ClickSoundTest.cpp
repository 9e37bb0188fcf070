/*
 * Counts the sounds that button clicks start, using an audio backend that plays nothing. The
 * fixture prepares that backend and one button, and each test adds an object carrying a
 * ClickSound. A frame must run before the first click so that the new object is at work.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/ui/UiFixture.h"

namespace gw::test {
namespace {

class ClickSoundTest : public UiFixture {
protected:
    ClickSoundTest() {
        // The counts below start at 1, so each test needs a backend that has started nothing yet.
        Audio::SetBackend(nullptr);
        backend = dynamic_cast<SilentAudioBackend*>(&Audio::Backend());
        button = &Widget("Play", 0, 0, 100, 50).AddComponent<Button>();
    }
    GameObject& Clicker(const std::string& name) {
        GameObject& o = world.CreateObject(name);
        AudioSource& s = o.AddComponent<AudioSource>();
        // With this off, clicks are the only thing that can raise the start count.
        s.playOnAwake = false;
        s.clip = AudioClip::Find("tone:2000:0.05");
        o.AddComponent<ClickSound>().source = o.GetRef<AudioSource>();
        return o;
    }
    SilentAudioBackend* backend = nullptr;
    Button* button = nullptr;
};

TEST_F(ClickSoundTest, EveryClickThatRunsClicksOnceWhateverTheScene) {
    GameObject& clicker = Clicker("UiClick");
    Frames(1);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(backend->startCount(), 1);
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(backend->startCount(), 1) << "a button that does nothing makes no click";
    button->interactable = true;

    // A Ref tests false once its object is gone, which a plain reference could not show.
    const Ref<GameObject> copy = Clicker("UiClick").SelfRef();  // the start-up objects made again
    Frames(1);
    EXPECT_FALSE(copy) << "the copy removes itself";
    button->Click();
    EXPECT_EQ(backend->startCount(), 2) << "one click, not two";

    world.DestroySceneObjects();  // a scene load
    // The old canvas went with the scene, and Widget places under this pointer, so it is renewed
    // first.
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Button& next = Widget("Next", 0, 0, 100, 50).AddComponent<Button>();
    Frames(1);
    next.Click();
    EXPECT_EQ(backend->startCount(), 3) << "kept across scene loads";

    clicker.SetActive(false);
    next.Click();
    EXPECT_EQ(backend->startCount(), 3);
}

TEST_F(ClickSoundTest, WithoutASourceButtonsStillWorkAndTheFaultIsLogged) {
    GameObject& o = world.CreateObject("UiClick");
    o.AddComponent<ClickSound>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ErrorCount(), 1);
}

}  // namespace
}  // namespace gw::test
