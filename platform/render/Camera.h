// Camera: a view of the scene from its object's transform (looking along the object's
// forward, +z). Switched on and off with SetEnabled, as the game's sequences do.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace gw {

class Camera : public Component {
    GW_TYPE(Camera)
public:
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres
    float depth = 0.0f;            // cameras draw in rising depth; the highest is on top
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // under a sun: the horizon's haze
    float exposure = 1.0f;         // brightness of the picture before tone mapping
    float fogStart = 90.0f;        // metres: distance haze begins here...
    float fogEnd = 420.0f;         // ...and hides everything from here on

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// World to camera space (camera looks along +z, y up).
    glm::mat4 ViewMatrix() const;
    /// Camera space to clip space for a screen of `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;

    /// The enabled camera on an active object tagged "MainCamera", else the enabled
    /// camera of highest depth; null when none is on.
    static Camera* main();
    /// Every enabled camera on an active object, in rising depth.
    static std::vector<Camera*> allCameras();

private:
    friend class RenderSystem;
    size_t renderSlot_ = 0;  // its place on the render system's list while enabled
};

}  // namespace gw
