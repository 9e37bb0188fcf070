// TravelBar: the bar on an arm button showing how far its joint has travelled towards
// the limit the button drives it to; it turns red when the joint is there.
#pragma once

#include "Scenes/scripts/Controlls/ButtonType.h"
#include "Scenes/scripts/ExcivtorControllar.h"
#include "Scenes/scripts/Game.h"
#include "platform/ui/Image.h"

namespace groundworks {

class TravelBar : public Script {
    GW_TYPE(TravelBar)
public:
    static constexpr float kAtLimit = 0.999f;

    Ref<ExcivtorControllar> arm;  // scene
    ButtonType button = ButtonType::arm1up;  // scene: the button it sits on
    Ref<Image> bar;               // scene: filled from the left
    Color freeColor{0.98f, 0.78f, 0.2f, 1};
    Color limitColor{0.9f, 0.18f, 0.12f, 1};

    void Update() override;
};

}  // namespace groundworks
