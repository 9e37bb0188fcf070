// MenuBackdrop: the slow camera move over the site behind the main menu's panels. The
// camera it sits on circles `centre` at `radius` and `height`, rising and falling a little
// as it goes, and always looks at the centre `lookHeight` above the ground. Real time
// drives it, so it keeps moving while an ad holds the game still.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class MenuBackdrop : public Script {
    GW_TYPE(MenuBackdrop)
public:
    Vec3 centre{0, 0, 0};          // metres: the point the camera circles
    float radius = 30;             // metres from the centre
    float height = 9;              // metres above it
    float bob = 1.5f;              // metres the height swings by over one turn
    float lookHeight = 2;          // metres above the centre the camera looks at
    float degreesPerSecond = 3;    // how fast it goes round (a turn in two minutes)
    float startDegrees = 0;        // where it starts: 0 is south of the centre, looking north

    void Start() override;
    void Update() override;

    /// Where the camera stands `degrees` round its circle (0: south of the centre).
    Vec3 PositionAt(float degrees) const;

private:
    void Place();

    float degrees_ = 0;
};

}  // namespace groundworks
