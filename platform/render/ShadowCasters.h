// What lets the sun's shadow map be kept from frame to frame: a cover that stays put
// while the camera moves about inside it, and the casters that have kept still, whose
// depth is drawn once into a kept map and copied from it, so that each frame draws only
// what moves. Nothing here calls OpenGL.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/core/Math.h"

namespace gw {

/// A sphere the shadow map covers, seen from the sun.
struct ShadowCover {
    Vec3 centre{0};
    float radius = 0;

    /// Round the slice of the camera's view (`view`, `projection`, a perspective one) from
    /// the near plane to `distance` metres ahead.
    static ShadowCover Needed(const glm::mat4& view, const glm::mat4& projection, float distance);
    /// `needed` with `margin` metres more all round, in whole metres, so that the
    /// camera can move and turn a while before it leaves the cover.
    static ShadowCover Around(const ShadowCover& needed, float margin);
    /// Whether all of `needed` lies inside this cover.
    bool Holds(const ShadowCover& needed) const;
};

/// Follows the shadow casters from frame to frame by their object and part, and tells
/// which have kept their place, pose and shape for kSettleFrames frames.
class ShadowCasters {
public:
    static constexpr int kSettleFrames = 30;

    /// Notes one caster for this frame: `object` and `part` name it, `shape` is what it
    /// draws (its mesh and index range, hashed), `posed` says its joints bend it (it never
    /// settles then). True once it has been the same for kSettleFrames frames in a row.
    bool Settled(const void* object, uint32_t part, uint64_t shape, const glm::mat4& model, bool posed);
    /// Ends the frame: casters not noted in it are forgotten.
    void EndFrame();
    size_t size() const { return tracks_.size(); }

private:
    struct Key {
        const void* object;
        uint32_t part;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<const void*>()(k.object) * 31 + k.part; }
    };
    struct Track {
        glm::mat4 model{1};
        uint64_t shape = 0;
        int still = 0;        // frames in a row it has been the same
        uint32_t seen = 0;    // the frame it was last noted in
    };
    std::unordered_map<Key, Track, KeyHash> tracks_;
    uint32_t frame_ = 1;
};

/// Folds `value` into the running hash `h` (for what the kept shadow map holds).
inline uint64_t HashInto(uint64_t h, uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ull + (h << 12) + (h >> 4);
    return h;
}

}  // namespace gw
