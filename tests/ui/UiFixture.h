// A 1920 x 1080 screen with one canvas at the reference resolution (one canvas unit per
// pixel), and helpers to place widgets on it.
#pragma once

#include "platform/ui/Ui.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {

class UiFixture : public WorldFixture {
protected:
    UiFixture() {
        Screen::SetResolution(1920, 1080);
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    /// A widget under `parent` (the canvas when null) with its lower-left corner at
    /// (x, y) canvas units and the given size.
    GameObject& Widget(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0, 0);
        rt.anchoredPosition = Vec2(x, y);
        rt.sizeDelta = Vec2(w, h);
        return o;
    }
    UiInput& input() { return UiInput::Of(world); }

    GameObject* canvas = nullptr;
};

}  // namespace gw::test
