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
//
// GlGroundBake: the same blend drawn once into one picture over the whole ground, for a
// renderer that cannot afford thirteen lookups a pixel (a software one): the ground is then
// drawn as a plain picture, a lookup a pixel, without the surfaces' fine relief up close.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/render/GroundLayers.h"
#include "platform/render/gl/GlProgram.h"

namespace gw {

class GlTextures;
class Material;
class Texture;

namespace gl {
class GlState;
}

/// The pictures a blended ground reads and their tiling: grass first, then dirt, gravel,
/// mud and asphalt (a surface without both pictures stays out of the blend).
struct GroundPictures {
    std::array<std::shared_ptr<const Texture>, kGroundLayerCount> color, normal;
    std::array<Vec2, kGroundLayerCount> tiling{};
    std::shared_ptr<const Texture> splat, variation;
    Vec2 variationTiling{1};

    static GroundPictures Of(const Material& m);
    /// Takes the surfaces this one lacks from `other` (the same ground's other pieces).
    void Add(const GroundPictures& other);
    bool operator==(const GroundPictures&) const = default;
};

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
    /// The same for `pictures`.
    void Bind(const GroundPictures& pictures, GlTextures& textures, gl::GlState& state) const;

  private:
    int uvTransform_ = -1, hasNormalMap_ = -1, hasSplat_ = -1, variationTiling_ = -1, layerOn_ = -1;
    int tiling_[5] = {-1, -1, -1, -1, -1};
};

/// Baked grounds, one per splat picture: the site's pieces and mounds each hold a copy of
/// its material with only the surfaces painted on them, so a frame's pieces are gathered
/// first and the picture is baked from all their surfaces together. A ground without a
/// splat (grass all over, as the far ground beyond a site) is baked once per grass
/// picture and tiling.
class GlGroundBake {
  public:
    static constexpr int kSize = 1536;       // pixels each way: 13 cm on a 204 m site
    static constexpr int kPlainSize = 512;   // ... for grass all over, its broad patches only

    GlGroundBake() = default;
    ~GlGroundBake();
    GlGroundBake(const GlGroundBake&) = delete;
    GlGroundBake& operator=(const GlGroundBake&) = delete;

    /// Whether `m` is baked: a blended ground's.
    static bool Bakes(const Material* m) { return GlGround::Draws(m); }
    /// Starts a frame's gathering.
    void Begin();
    /// Notes `m`'s surfaces (every baked material of the frame, seen or not).
    void Gather(const Material& m);
    /// Bakes each gathered ground whose surfaces changed. Before the frame's other pictures
    /// are looked up: a bake lets go of the surfaces' own pictures, which others may share.
    void BakeGathered(GlTextures& textures, gl::GlState& state);
    /// The baked picture (sRGB colour) for `m`'s gathered ground; 0 where it could not be
    /// baked (and said once).
    unsigned Picture(const Material& m) const;
    /// Deletes the pictures of splats that no longer exist.
    void Sweep();

  private:
    // A ground's splat, or without one its grass picture and tiling.
    struct Key {
        const Texture* texture = nullptr;
        float tilingX = 0, tilingY = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.texture) ^ (std::hash<float>()(k.tilingX) << 1) ^ (std::hash<float>()(k.tilingY) << 2);
        }
    };
    static std::pair<Key, std::shared_ptr<const Texture>> KeyOf(const GroundPictures& g);
    struct Baked {
        std::weak_ptr<const Texture> named;  // the picture of its key
        const uint8_t* pixels = nullptr;     // the named picture's pixels when baked, to see a new one
        GroundPictures pictures;          // what it was baked from
        unsigned texture = 0;
        int size = 0;                     // pixels each way
    };
    bool Build();
    bool Bake(Baked& b, GlTextures& textures, gl::GlState& state);

    std::unordered_map<Key, GroundPictures, KeyHash> gathered_;
    std::unordered_map<Key, Baked, KeyHash> baked_;
    gl::GlProgram program_;
    GlGround ground_;
    int most_ = 0;  // the largest picture this OpenGL makes
    unsigned framebuffer_ = 0, vao_ = 0;
    bool failed_ = false;
};

}  // namespace gw
