/*
 * Turns an object's transform and the lens fields into left-handed view and projection matrices.
 * Enabling and disabling add the camera to the render system's list and take it off again, and the
 * static lookups read that list back.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace gw {

void Camera::Awake() { world().System<RenderSystem>(); }
void Camera::OnEnable() { world().System<RenderSystem>().Add(*this); }
void Camera::OnDisable() { world().System<RenderSystem>().Remove(*this); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out of the pose, so a scaled parent or object does not stretch
    // the picture.
    const glm::mat4 pose = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect, nearClipPlane, farClipPlane);
}

std::vector<Camera*> Camera::allCameras() {
    // With no world or no render system yet, the answer is an empty list.
    World* world = World::CurrentOrNull();
    RenderSystem* render = world ? world->FindSystem<RenderSystem>() : nullptr;
    return render ? render->Cameras() : std::vector<Camera*>();
}

Camera* Camera::main() {
    const std::vector<Camera*> cameras = allCameras();
    // The list rises in depth, so of two tagged cameras the one with the lower depth is returned.
    for (Camera* c : cameras)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.back();
}

GW_REGISTER(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("exposure", &Camera::exposure)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd);
}

}  // namespace gw
