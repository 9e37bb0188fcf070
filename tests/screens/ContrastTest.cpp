// Every text the scenes put on a plain ground of their own (a button, a badge, a panel)
// reads against it: a contrast ratio of 4.5:1 or more. Texts over the site, a picture or
// a see-through ground are left out: what lies behind them is not the scene's to say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/host/UiSkin.h"
#include "tests/menus/MenusFixture.h"

namespace groundworks::test {
namespace {

/// The colour of a sprite named "solid:#rrggbb"; false for pictures and gradients.
bool SolidColour(const std::string& name, Color& out) {
    if (name.rfind("solid:#", 0) != 0 || name.size() != 13) return false;
    const unsigned long rgb = std::strtoul(name.c_str() + 7, nullptr, 16);
    out = Color(float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, 1);
    return true;
}

/// What a text on `o` is drawn over: the nearest image at or above it, when that is an
/// opaque plain colour; false otherwise.
bool GroundOf(const GameObject& o, Color& out) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const Image* image = t->gameObject().GetComponent<Image>();
        if (!image) continue;
        if (image->color.a < 0.9f) return false;
        Color base(1);
        if (const auto sprite = image->sprite.Lock(); sprite && !SolidColour(sprite->name, base)) return false;
        out = base * image->color;
        return true;
    }
    return false;
}

class SceneContrast : public MenusFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneContrast, EveryTextReadsOnItsOwnGround) {
    Open(GetParam());
    std::ostringstream faults;
    int checked = 0;
    for (const auto& o : world.Objects()) {
        const Text* text = o->GetComponent<Text>();
        Color ground;
        if (!text || text->text.empty() || text->color.a < 1 || !GroundOf(*o, ground)) continue;
        ++checked;
        const float ratio = skin::ContrastRatio(text->color, ground);
        if (ratio < 4.5f) faults << "\n  " << o->Path() << " \"" << text->text << "\": " << ratio << ":1";
    }
    EXPECT_EQ(faults.str(), "") << GetParam();
    const bool menus = std::string(GetParam()) != "Splash" && std::string(GetParam()) != "Intro";
    if (menus) EXPECT_GT(checked, 0) << "no text on a plain ground was found at all";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneContrast, ::testing::Values("Splash", "Intro", "MainMenu", "LevelSelection", "GamePlay"));

}  // namespace
}  // namespace groundworks::test
