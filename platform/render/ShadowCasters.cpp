/*
 * Works out the sphere a shadow map must cover, and counts how long each caster has stayed
 * unchanged. Settled is called for the casters of a frame, then EndFrame closes it.
 */
#include "platform/render/ShadowCasters.h"

#include <algorithm>
#include <cmath>

namespace gw {

ShadowCover ShadowCover::Needed(const glm::mat4& view, const glm::mat4& projection, float distance) {
    // The camera's projection is a left-handed perspective: z_clip = a z + b, w = z.
    const float a = projection[2][2], b = projection[3][2];
    // At the near plane z_clip = -w, so a z + b = -z, which gives z = -b / (a + 1).
    const float nearClip = std::max(0.01f, -b / (a + 1));
    const float tanX = 1 / projection[0][0], tanY = 1 / projection[1][1];
    const glm::mat4 toWorld = glm::inverse(view);
    Vec3 corners[8];
    int n = 0;
    for (float z : {nearClip, std::max(distance, nearClip + 1)})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[n++] = Vec3(toWorld * glm::vec4(sx * z * tanX, sy * z * tanY, z, 1));
    ShadowCover cover;
    for (const Vec3& c : corners) cover.centre += c / 8.0f;
    for (const Vec3& c : corners) cover.radius = std::max(cover.radius, glm::distance(c, cover.centre));
    return cover;
}

// A needed radius of 41.2 with a margin of 8 gives 50.
ShadowCover ShadowCover::Around(const ShadowCover& needed, float margin) {
    // A steady size, so that texels keep their size as the view turns.
    return {needed.centre, std::ceil(needed.radius + margin)};
}

// An unset cover, of radius 0, holds nothing.
bool ShadowCover::Holds(const ShadowCover& needed) const {
    return radius > 0 && glm::distance(needed.centre, centre) + needed.radius <= radius;
}

// Note a caster once a frame, as a second call would count as another frame. The first sighting
// counts 0, so an unchanged caster settles on its 31st; a change starts again from 0.
bool ShadowCasters::Settled(const void* object, uint32_t part, uint64_t shape, const glm::mat4& model, bool posed) {
    Track& t = tracks_[Key{object, part}];
    const bool same = t.seen != 0 && t.shape == shape && t.model == model && !posed;
    t.still = same ? std::min(t.still + 1, kSettleFrames) : 0;
    t.model = model;
    t.shape = shape;
    t.seen = frame_;
    return t.still >= kSettleFrames;
}

void ShadowCasters::EndFrame() {
    // Must come before the frame number moves on, or every track would look unseen and be erased.
    std::erase_if(tracks_, [this](const auto& entry) { return entry.second.seen != frame_; });
    ++frame_;
}

}  // namespace gw
