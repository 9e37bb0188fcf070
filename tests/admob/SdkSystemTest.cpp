// The SDK pump in the frame: callbacks at the event step, and a full-screen ad sending the
// whole game to the background and back as a phone does.
#include "tests/admob/AdmobFixture.h"

namespace gw::test {
namespace {

// Notes the frame of its last Update, so a callback can tell whether it ran before or after Update
// in the same frame, and adds pause changes to the test's timeline.
class PauseProbe : public Script {
    GW_TYPE(PauseProbe)
public:
    Timeline* timeline = nullptr;
    int64_t lastUpdateFrame = -1;
    void Update() override { lastUpdateFrame = world().frameCount(); }
    void OnApplicationPause(bool paused) override {
        // Pause calls that come before the timeline is attached or the script has started are left
        // out.
        if (timeline && IsStarted()) timeline->Add(paused ? "pause" : "return");
    }
};
GW_REGISTER(PauseProbe) {}

class SdkSystemTest : public AdmobFixture {};

TEST_F(SdkSystemTest, CallbacksArriveAtTheEventStepAndAFullScreenAdPausesEveryScript) {
    world.System<SdkSystem>();
    Timeline timeline;
    PauseProbe& probe = world.CreateObject("Probe").AddComponent<PauseProbe>();
    probe.timeline = &timeline;
    // Lets the probe start, since it records nothing until then.
    Frames(1);

    std::shared_ptr<ads::InterstitialAd> ad;
    bool beforeUpdate = false;
    ads::InterstitialAd::Load(AdmobAdManager::kInterstitialTestAdUnitId, ads::AdRequest{},
                              [&](std::shared_ptr<ads::InterstitialAd> loaded, std::optional<ads::LoadAdError>) {
                                  ad = loaded;
                                  // If Update had already run this frame, the two numbers would be
                                  // equal.
                                  beforeUpdate = probe.lastUpdateFrame < world.frameCount();
                                  timeline.Add("loaded");
                              });
    Seconds(1);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(beforeUpdate) << "delivered at step 3, before the frame's Update";

    ad->onAdFullScreenContentClosed += [&] { timeline.Add("closed"); };
    ad->Show();
    Seconds(4);
    EXPECT_EQ(timeline.Names(), (std::vector<std::string>{"loaded", "pause", "return", "closed"}));
    // The names alone give only the order; equal frames prove that no game frame runs between the
    // return and the close.
    EXPECT_EQ(timeline.FrameOf("return"), timeline.FrameOf("closed")) << "back just before the closed event";
}

TEST_F(SdkSystemTest, TheWorldThatGoesLetsGoOfThePauseHook) {
    {
        World other;
        other.System<SdkSystem>();
        EXPECT_TRUE(net.onApplicationPause);
    }
    // The other world is destroyed at the brace above, so the hook seen inside must be gone by
    // now.
    world.MakeCurrent();
    EXPECT_FALSE(net.onApplicationPause);
}

}  // namespace
}  // namespace gw::test
