/*
 * Puts the sun on the render system's list while it is enabled and takes it off when disabled, and
 * derives the direction of its light from the object's transform.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace gw {

void DirectionalLight::Awake() { world().System<RenderSystem>(); }
void DirectionalLight::OnEnable() { world().System<RenderSystem>().Add(*this); }
void DirectionalLight::OnDisable() { world().System<RenderSystem>().Remove(*this); }

// Light travels along forward, so the way back to the sun is its negative: a sun shining straight
// down gives (0, 1, 0).
Vec3 DirectionalLight::TowardsSun() const { return -glm::normalize(transform().forward()); }

GW_REGISTER(DirectionalLight) {
    type.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("skyColor", &DirectionalLight::skyColor)
        .Field("groundColor", &DirectionalLight::groundColor)
        .Field("horizonColor", &DirectionalLight::horizonColor)
        .Field("ambientIntensity", &DirectionalLight::ambientIntensity)
        .Field("shadows", &DirectionalLight::shadows);
}

}  // namespace gw
