// GlShadowMap: the sun's depth picture of the scene around the camera, read back with
// the hardware's depth compare (each lookup filters 2 x 2 texels), so edges are soft.
// Beside it a kept map holds the depth of the casters that keep still; each frame the
// map starts as a copy of it and only what moves is drawn.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/ShadowCasters.h"

namespace gw::gl {

class GlShadowMap {
public:
    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    /// Makes the map and the kept map `size` texels square (again, when the size
    /// changed); false when this OpenGL cannot draw into them.
    bool Make(int size);
    void Release();
    unsigned texture() const { return map_.texture; }
    unsigned framebuffer() const { return map_.framebuffer; }
    /// The kept map, drawn into only when what it holds changes.
    unsigned keptFramebuffer() const { return kept_.framebuffer; }
    int size() const { return size_; }
    /// Counts the times the maps were made: kept depth from before the last is gone.
    uint64_t made() const { return made_; }
    /// The map becomes a copy of the kept map.
    void CopyKept() const;

    /// World to the map's clip space for `cover`, seen from the sun (`towardsSun`),
    /// moved in whole texels, so that shadow edges stay put when the cover is moved.
    static glm::mat4 Fit(const ShadowCover& cover, const Vec3& towardsSun, int size);

private:
    struct Depth {
        unsigned texture = 0, framebuffer = 0;
    };
    static bool Make(Depth& d, int size);
    static void Release(Depth& d);
    Depth map_, kept_;
    int size_ = 0;
    uint64_t made_ = 0;
};

}  // namespace gw::gl
