// GlGround: the blended ground's variant of the surface shader, and what it binds.
//
// A material whose shader is "Terrain" (see GroundLayers.h) is drawn by the surface shader
// compiled with BLENDED_GROUND: instead of one picture it reads five surfaces (grass from
// the main slots, then dirt, gravel, mud and asphalt), weighs them by the splat picture
// (0..1 across the mesh's UVs) and by each picture's own relief, so that stones and ridges
// show through a blend rather than fading, and tints the result with a large-scale
// variation picture read at two sizes, which hides the tiles' repeats at driving height.
// Each surface's normal map carries its roughness in alpha. The lighting is the surface
// shader's own. A surface without a picture in its slot stays out of the blend (a plain
// white one would show); without a splat picture the ground is grass all over.
// Texture units: the surface shader's 0..4, then 5 the splat picture, 6 the variation,
// 7..10 the colours and 11..14 the normal maps of dirt, gravel, mud and asphalt.
#pragma once

#include "platform/render/gl/GlProgram.h"

namespace gw {

class GlTextures;
class Material;

namespace gl {
class GlState;
}

class GlGround {
  public:
    /// Put before the surface fragment shader's source, after the shared code.
    static const char* const kDefine;
    static const char* const kSource;

    /// A material this variant draws.
    static bool Draws(const Material* m);
    /// Looks up the variant's uniforms and points its samplers at their units.
    void Init(const gl::GlProgram& program);
    /// Binds `m`'s surfaces, splat and variation for the next draw (the variant in use).
    void Bind(const Material& m, GlTextures& textures, gl::GlState& state) const;

  private:
    int uvTransform_ = -1, hasNormalMap_ = -1, hasSplat_ = -1, variationTiling_ = -1, layerOn_ = -1;
    int tiling_[5] = {-1, -1, -1, -1, -1};
};

}  // namespace gw
