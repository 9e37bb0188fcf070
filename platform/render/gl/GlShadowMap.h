// GlShadowMap: the sun's depth picture of the scene around the camera, read back with
// the hardware's depth compare (each lookup filters 2 x 2 texels), so edges are soft.
#pragma once

#include "platform/core/Math.h"

namespace gw::gl {

class GlShadowMap {
public:
    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    /// Makes the map `size` texels square (again, when the size changed); false when
    /// this OpenGL cannot draw into it.
    bool Make(int size);
    void Release();
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }
    int size() const { return size_; }

    /// World to the map's clip space, covering what the camera (`view`, `projection`)
    /// sees up to `distance` metres ahead, seen from the sun (`towardsSun`). The cover is
    /// a sphere around that slice of the view, moved in whole texels, so that shadow
    /// edges stay put while the camera turns and moves.
    static glm::mat4 Fit(const glm::mat4& view, const glm::mat4& projection, float distance, const Vec3& towardsSun,
                         int size);

private:
    unsigned texture_ = 0, framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace gw::gl
