// Banners never cover what the player works or reads. The game is walked from its first
// scene through every screen state where a banner shows, in a desktop window of two
// sizes, and at each stop every control and every text on screen is checked against the
// rectangle of each banner slot that is shown (loaded or still loading), and against
// the window's edges, at every UI scale the settings offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Scenes/scripts/GamePlay.h"
#include "Scenes/scripts/LevelSelection.h"
#include "platform/host/DisplayKeys.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/sdk/ads/Network.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

struct WindowSize {
    int width;
    int height;
    float uiScale = 1;  // the player's UI scale, one of those the settings offer
};

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return false;
    out = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

/// What the player works (buttons, sliders, fields, press-and-hold controls) or reads,
/// the level's map among what is read.
bool Matters(const GameObject& o) {
    if (o.GetComponent<Image>() && o.Path() == "Canvas/Map") return true;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const PointerHandler*>(c.get())) return true;
        if (const auto* text = dynamic_cast<const Text*>(c.get()); text && !text->text.empty()) return true;
    }
    return false;
}

/// A widget drawn over others that hides them: an opaque picture that takes hits.
bool Hides(const GameObject& o) {
    const Image* image = o.GetComponent<Image>();
    return image && image->isActiveAndEnabled() && image->raycastTarget && image->color.a >= 0.5f;
}

class BannerLayout : public MenusFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    BannerLayout() {
        Screen::SetResolution(GetParam().width, GetParam().height);
        Canvas::SetUiScale(GetParam().uiScale);
        ads::Network::Instance().SetScreen(ads::DesktopScreen(GetParam().width, GetParam().height, GetParam().uiScale));
    }

    /// Every banner slot the game shows now, in screen pixels.
    static std::vector<std::pair<std::string, Rect>> ShownBanners() {
        std::vector<std::pair<std::string, Rect>> shown;
        for (const ads::BannerSnapshot& b : ads::Network::Instance().Snapshot().banners)
            if (b.visible)
                shown.emplace_back(b.sizeName, Rect(float(b.xPixels), float(b.yPixels), float(b.widthPixels),
                                                    float(b.heightPixels)));
        return shown;
    }

    /// Names every control or text that shows under a banner; `state` says where.
    void ExpectClear(const std::string& state, int minimumBanners = 1) {
        const auto banners = ShownBanners();
        EXPECT_GE(int(banners.size()), minimumBanners) << state << ": the banners this state shows";
        const std::vector<UiNode> nodes = UiLayout::Collect(world);
        std::ostringstream faults;
        const Rect window(0, 0, float(GetParam().width), float(GetParam().height));
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!Matters(*nodes[i].object)) continue;
            const Rect& r = nodes[i].screen;
            if (r.xMin() < window.xMin() - 1 || r.yMin() < window.yMin() - 1 || r.xMax() > window.xMax() + 1 ||
                r.yMax() > window.yMax() + 1)
                faults << "\n  " << nodes[i].object->Path() << " runs off the window";
            for (const auto& [name, banner] : banners) {
                Rect overlap;
                if (!Intersect(nodes[i].screen, banner, overlap) || !SeenAnywhere(nodes, i, overlap)) continue;
                faults << "\n  " << nodes[i].object->Path() << " under the " << name << " banner";
            }
        }
        EXPECT_EQ(faults.str(), "") << state << " at " << GetParam().width << "x" << GetParam().height << ", UI scale "
                                    << GetParam().uiScale;
    }

    /// True when some point of `area` shows node i: nothing drawn after it hides it there.
    static bool SeenAnywhere(const std::vector<UiNode>& nodes, size_t i, const Rect& area) {
        constexpr int kSteps = 6;
        for (int sx = 0; sx < kSteps; ++sx)
            for (int sy = 0; sy < kSteps; ++sy) {
                const Vec2 p(area.x + area.width * (sx + 0.5f) / kSteps, area.y + area.height * (sy + 0.5f) / kSteps);
                bool hidden = false;
                for (size_t j = i + 1; j < nodes.size() && !hidden; ++j)
                    hidden = nodes[j].screen.Contains(p) && Hides(*nodes[j].object) &&
                             !IsUnder(*nodes[j].object, *nodes[i].object);
                if (!hidden) return true;
            }
        return false;
    }

    void Until(const std::function<bool()>& done, double seconds, const std::string& what) {
        for (int frame = 0; frame < int(seconds * 60) && !done(); ++frame) world.Tick(kFrame);
        ASSERT_TRUE(done()) << "never reached: " << what << " (scene " << Scene() << ")";
    }
    GamePlay& Controller() { return Get<GamePlay>("GamePlay"); }
    void Start(Sequence (GamePlay::*sequence)()) {
        GamePlay& g = Controller();
        g.StartSequence((g.*sequence)());
    }
};

TEST_P(BannerLayout, MenusKeepEveryControlAndTitleClearOfTheBanners) {
    Open("Intro");
    Until([&] { return Scene() == "MainMenu" && Active("Canvas/Menu"); }, 60, "the main menu");
    ExpectClear("main menu, no banner yet", 0);
    Click("Canvas/Menu/ProfileButton");
    ExpectClear("profile, loading", 2);
    GameSeconds(2.1);
    ExpectClear("profile");
    Click("Canvas/Profile/AdButton");
    ExpectClear("profile, watching an ad", 2);
    GameSeconds(7);

    // From the profile on, the top banner stays up on every screen.
    Click("Canvas/Profile/BackButton");
    Until([&] { return Scene() == "MainMenu" && Active("Canvas/Menu"); }, 30, "the main menu again");
    ExpectClear("main menu");
    Click("Canvas/Menu/SettingsButton");
    ExpectClear("main menu settings", 2);
    Click("Canvas/Settings/ControlsButton");
    ExpectClear("controls, driving", 2);
    Click("Canvas/Controls/ArmPage");
    ExpectClear("controls, the arm", 2);
    Click("Canvas/Controls/BackButton");
    Click("Canvas/Settings/SaveButton");
    Click("Canvas/Menu/ExitButton");
    ExpectClear("exit question", 2);
    Click("Canvas/Exit/No");

    Click("Canvas/Menu/PlayButton");
    ExpectClear("main menu, loading the selection", 2);
    Until([&] { return Scene() == "LevelSelection"; }, 30, "the selection");
    Frames(1);
    ExpectClear("mode selection");
    Click("Canvas/Modes/CareerButton");
    Until([&] { return Active("Canvas/Levels"); }, 10, "the levels");
    ExpectClear("level selection");
    Click("Canvas/Levels/Level1");
    ExpectClear("level selection, loading the level", 2);
}

TEST_P(BannerLayout, LevelScreensKeepEveryControlTitleAndTheCountdownClear) {
    StartUp();
    Open("Splash");  // the loading screens show the top banner before the level
    Until([&] { return Scene() == "MainMenu"; }, 30, "the main menu");
    LevelSelection::LevelNO = 2;
    SceneManager::LoadScene("GamePlay");
    Until([&] { return Scene() == "GamePlay" && Active("Canvas/DrivingScreen"); }, 30, "driving");
    GameSeconds(1);
    ExpectClear("driving, the objective typing");
    GameSeconds(9);
    ExpectClear("driving");
    EXPECT_TRUE(Active("Canvas/Map")) << "the level's map is among what is checked";

    Click("Canvas/SettingsButton");
    ExpectClear("level settings, loading", 2);
    GameSeconds(2.1);
    ExpectClear("level settings", 2);
    Click("Canvas/SettingPanel/CloseButton");

    Click("Canvas/PauseButton");
    Until([&] { return Active("Canvas/PausePanel"); }, 30, "the pause panel");
    ExpectClear("pause", 2);
    Click("Canvas/PausePanel/ResumeButton");

    Start(&GamePlay::complete);
    Until([&] { return Active("Canvas/CompletePanel"); }, 30, "the completion panel");
    ExpectClear("completion", 2);

    Controller().ReportSystem();
    Until([&] { return Active("Canvas/ReportPanel"); }, 30, "the report");
    ExpectClear("report");

    SceneManager::LoadScene("GamePlay");
    Frames(2);
    Until([&] { return Active("Canvas/DrivingScreen"); }, 30, "driving again");
    GameSeconds(10);  // the loading screen takes the rectangle banner down as it goes
    Start(&GamePlay::fail);
    Until([&] { return Active("Canvas/FailPanel"); }, 30, "the failure panel");
    ExpectClear("failure", 2);

    // The arm buttons of the excavator stage, and the worker's stick on foot.
    LevelSelection::LevelNO = 9;
    SceneManager::LoadScene("GamePlay");
    Frames(2);
    Until([&] { return Active("Canvas/DrivingScreen"); }, 30, "level 10");
    GameSeconds(10);
    At("Canvas/ExcivatorController").SetActive(true);
    At("Canvas/DrivingScreen").SetActive(false);
    Frames(1);
    ExpectClear("the excavator arm");
    Click("Canvas/PauseButton");
    Until([&] { return Active("Canvas/PausePanel"); }, 30, "the pause panel over the arm");
    ExpectClear("pause over the arm", 2);
    Click("Canvas/PausePanel/ResumeButton");
    At("Canvas/ExcivatorController").SetActive(false);
    At("Canvas/ManUi").SetActive(true);
    Frames(1);
    ExpectClear("on foot");
}

std::vector<WindowSize> WindowsAtEveryUiScale() {
    std::vector<WindowSize> all;
    for (const WindowSize size : {WindowSize{1280, 720}, WindowSize{1024, 768}})
        for (float scale : DisplayKeys::kUiScales) all.push_back({size.width, size.height, scale});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLayout, ::testing::ValuesIn(WindowsAtEveryUiScale()),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_ui" +
                                    std::to_string(static_cast<int>(std::lround(info.param.uiScale * 100)));
                         });

}  // namespace
}  // namespace groundworks::test
