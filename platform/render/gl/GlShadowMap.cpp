#include "platform/render/gl/GlShadowMap.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace gw::gl {

GlShadowMap::~GlShadowMap() { Release(); }

void GlShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = 0;
}

bool GlShadowMap::Make(int size) {
    if (size == size_ && texture_) return true;
    Release();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    size_ = size;
    return true;
}

glm::mat4 GlShadowMap::Fit(const glm::mat4& view, const glm::mat4& projection, float distance,
                           const Vec3& towardsSun, int size) {
    // The camera's projection is a left-handed perspective: z_clip = a z + b, w = z.
    const float a = projection[2][2], b = projection[3][2];
    const float nearClip = std::max(0.01f, -b / (a + 1));
    const float tanX = 1 / projection[0][0], tanY = 1 / projection[1][1];
    const glm::mat4 toWorld = glm::inverse(view);
    Vec3 corners[8];
    int n = 0;
    for (float z : {nearClip, std::max(distance, nearClip + 1)})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[n++] = Vec3(toWorld * glm::vec4(sx * z * tanX, sy * z * tanY, z, 1));
    Vec3 centre(0);
    for (const Vec3& c : corners) centre += c / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
    radius = std::ceil(radius);  // a steady size, so texels keep their size as the view turns

    const Vec3 sun = glm::normalize(towardsSun);
    const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float behind = radius + 60;  // casters up to 60 m outside the cover still shadow it
    const glm::mat4 lightView = glm::lookAt(centre + sun * behind, centre, up);
    glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, behind + radius);
    // Move the cover in whole texels.
    const glm::vec4 origin = lightProjection * lightView * glm::vec4(0, 0, 0, 1) * (float(size) / 2);
    const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) * (2.0f / float(size));
    lightProjection[3][0] += snap.x;
    lightProjection[3][1] += snap.y;
    return lightProjection * lightView;
}

}  // namespace gw::gl
