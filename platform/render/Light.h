// DirectionalLight: the sun. It shines along its object's forward (+z) with a colour and
// an intensity, and lights what the sun misses with the sky's colour from above and the
// ground's from below. The first enabled one in the scene lights the frame; with one on,
// the sky behind the scene is drawn (from the horizon's haze up to the sky colour, with a
// sun disc) instead of the camera's flat background, and far surfaces fade into it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

class DirectionalLight : public Component {
    GW_TYPE(DirectionalLight)
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};       // as the eye sees it (sRGB)
    float intensity = 3.0f;                        // the sun's strength on a surface facing it
    Color skyColor{0.60f, 0.70f, 0.86f, 1.0f};     // light from above, and the sky's zenith
    Color groundColor{0.42f, 0.36f, 0.30f, 1.0f};  // light bounced up from the ground
    Color horizonColor{0.75f, 0.80f, 0.86f, 1.0f}; // the haze at the horizon and in the distance
    float ambientIntensity = 0.9f;
    bool shadows = true;                           // whether the sun casts shadows

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A unit vector from the scene towards the sun (the object's backward).
    Vec3 TowardsSun() const;

private:
    friend class RenderSystem;
    size_t renderSlot_ = 0;  // its place on the render system's list while enabled
};

}  // namespace gw
