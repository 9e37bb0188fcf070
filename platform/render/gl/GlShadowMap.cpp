/*
 * Keeps two depth textures of one size, each with its own framebuffer, and computes the matrix for
 * drawing the scene into them as seen from the sun. Make must succeed before CopyKept, which
 * relies on both framebuffers and the stored size. Fit touches no GL state, but its size must
 * match the maps' or its steps are not whole texels.
 */
#include "platform/render/gl/GlShadowMap.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace gw::gl {

GlShadowMap::~GlShadowMap() { Release(); }

void GlShadowMap::Release(Depth& d) {
    if (d.framebuffer) glDeleteFramebuffers(1, &d.framebuffer);
    if (d.texture) glDeleteTextures(1, &d.texture);
    // Zeroed names make a repeated Release do nothing, as when the destructor follows an explicit
    // one.
    d = {};
}

void GlShadowMap::Release() {
    Release(map_);
    Release(kept_);
    size_ = 0;
}

bool GlShadowMap::Make(Depth& d, int size) {
    glGenTextures(1, &d.texture);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup yields 1 where the reference depth is at most the stored one, so lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &d.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.texture, 0);
    // With no colour attachment, a named colour buffer could leave the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool GlShadowMap::Make(int size) {
    if (size == size_ && map_.texture) return true;
    Release();
    if (!Make(map_, size) || !Make(kept_, size)) {
        Release();
        return false;
    }
    // Set only once both maps exist, so a failed size is tried again.
    size_ = size;
    ++made_;
    return true;
}

void GlShadowMap::CopyKept() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, map_.framebuffer);
    // Depth blits need GL_NEAREST and matching formats, which the shared Make gives.
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, map_.framebuffer);  // both bound to the map, as after binding it
}

glm::mat4 GlShadowMap::Fit(const ShadowCover& cover, const Vec3& towardsSun, int size) {
    const Vec3 centre = cover.centre;
    const float radius = cover.radius;
    const Vec3 sun = glm::normalize(towardsSun);
    // An up vector parallel to the view would break lookAt.
    const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float behind = radius + 60;  // casters up to 60 m outside the cover still shadow it
    const glm::mat4 lightView = glm::lookAt(centre + sun * behind, centre, up);
    // Radius 100 puts the eye 160 from the centre and the far plane at 260, the cover's far side.
    glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, behind + radius);
    // Move the cover in whole texels.
    const glm::vec4 origin = lightProjection * lightView * glm::vec4(0, 0, 0, 1) * (float(size) / 2);
    // At size 2048, an origin at texel 10.3 moves by -0.3 texels, or -0.3 * 2 / 2048 in clip
    // space.
    const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) * (2.0f / float(size));
    lightProjection[3][0] += snap.x;
    lightProjection[3][1] += snap.y;
    return lightProjection * lightView;
}

}  // namespace gw::gl
