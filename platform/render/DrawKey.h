// DrawKey: the order a frame's draws go in, as one 64-bit number to sort by.
//   bits 62-63  the pass: solid, cut-out (alpha mask), then see-through
//   solid and cut-out: bits 40-61 the shading state (texture), bits 16-39 the mesh,
//                      bits 0-15 the distance, near first (so hidden pixels are not shaded)
//   see-through:       bits 0-31 the distance, far first (nearer glass over farther glass)
#pragma once

#include <cstdint>
#include <cstring>

namespace gw {

enum class DrawPass : uint64_t { Solid = 0, CutOut = 1, SeeThrough = 2 };

/// A solid or cut-out draw: grouped by `state` and `mesh`, then near to far.
inline uint64_t DrawKey(DrawPass pass, uint32_t state, uint32_t mesh, float distance) {
    const float d = distance > 0 ? distance : 0;
    const uint64_t near16 = d >= 65535.0f ? 0xffff : uint64_t(d);  // whole metres
    return uint64_t(pass) << 62 | (uint64_t(state) & 0x3fffff) << 40 | (uint64_t(mesh) & 0xffffff) << 16 | near16;
}

/// A see-through draw: far to near.
inline uint64_t SeeThroughKey(float distance) {
    const float d = distance > 0 ? distance : 0;
    uint32_t bits;  // a positive float's bits rise with its value
    std::memcpy(&bits, &d, sizeof bits);
    return uint64_t(DrawPass::SeeThrough) << 62 | uint64_t(~bits);
}

inline DrawPass PassOf(uint64_t key) { return DrawPass(key >> 62); }

}  // namespace gw
