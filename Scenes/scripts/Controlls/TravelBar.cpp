/*
 * Each frame turns the arm's reported travel for one button into the bar's fill and colour.
 */
#include "Scenes/scripts/Controlls/TravelBar.h"

namespace groundworks {

void TravelBar::Update() {
    const float travel = arm->Travel(button);
    // The base buttons report -1, which leaves the bar as it is.
    if (travel < 0) return;
    bar->fillAmount = travel;
    bar->color = travel >= kAtLimit ? limitColor : freeColor;
}

GW_REGISTER(TravelBar) {
    type.Field("arm", &TravelBar::arm)
        .Field("button", &TravelBar::button)
        .Field("bar", &TravelBar::bar)
        .Field("freeColor", &TravelBar::freeColor)
        .Field("limitColor", &TravelBar::limitColor);
}

}  // namespace groundworks
