/*
 * Keeps one angle as its only state: Start sets it, Update advances it, and Place turns it into a
 * position and a rotation.
 */
#include "Scenes/scripts/MenuBackdrop.h"

#include <cmath>

namespace groundworks {

// With the default values, 0 degrees gives an offset of (0, 9, -30) and 90 gives (-30, 9, 0). The
// doubled angle makes the height peak twice a turn, first at 45 degrees with 9 + 1.5 = 10.5.
Vec3 MenuBackdrop::PositionAt(float degrees) const {
    const float a = glm::radians(degrees);
    return centre + Vec3(-std::sin(a) * radius, height + bob * std::sin(a * 2), -std::cos(a) * radius);
}

void MenuBackdrop::Start() {
    degrees_ = startDegrees;
    Place();
}

void MenuBackdrop::Update() {
    // Wrapping at 360 keeps the angle small, so float steps stay precise however long the menu is
    // open.
    degrees_ = std::fmod(degrees_ + degreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
    Place();
}

void MenuBackdrop::Place() {
    Transform& self = transform();
    const Vec3 at = PositionAt(degrees_);
    const Vec3 toward = centre + Vec3(0, lookHeight, 0) - at;
    self.SetPosition(at);
    // A zero-length direction cannot be normalised, so a camera on the look point keeps its last
    // rotation.
    if (glm::length(toward) > 1e-4f) self.SetRotation(glm::quatLookAtLH(glm::normalize(toward), Vec3(0, 1, 0)));
}

GW_REGISTER(MenuBackdrop) {
    type.Field("centre", &MenuBackdrop::centre)
        .Field("radius", &MenuBackdrop::radius)
        .Field("height", &MenuBackdrop::height)
        .Field("bob", &MenuBackdrop::bob)
        .Field("lookHeight", &MenuBackdrop::lookHeight)
        .Field("degreesPerSecond", &MenuBackdrop::degreesPerSecond)
        .Field("startDegrees", &MenuBackdrop::startDegrees);
}

}  // namespace groundworks
