// GlTextures: the game's textures as OpenGL textures, for the scene, the widgets and
// immediate-mode drawing alike.
//
// Provides: an upload on first use (RGBA8, mipmaps, trilinear filtering, anisotropic too
// unless the renderer is a software one,
// colour pictures for the scene as sRGB so that the GPU reads them in linear light), with edges that
// either repeat (surfaces and scrolled texture offsets wrap around) or stop at the edge
// (sprites, so that a picture's bottom row never bleeds into its top); a fresh upload
// when a texture's pixels were replaced; whether a picture is opaque all over or one
// colour (read at upload); the release of textures the game no longer holds.
// Under a software renderer the mipmaps are made here, each level the average of 2 x 2
// pixels of the one above: its own mipmap maker compiles shaders the first time, which
// held up the first frame.
// Leaves out: compressed formats, per-texture filter or wrap settings.
// Needs a current OpenGL 3.3 context for its whole life.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace gw {

class GlTextures {
public:
    /// `cpuMipmaps`: make the mipmaps on the processor (for software renderers).
    explicit GlTextures(bool cpuMipmaps = false);
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    enum class Edges { Repeat, Clamp };
    /// How the shader reads the pixels: as they are (widgets, normal and roughness maps),
    /// or as sRGB colours turned into linear light (the scene's colour and glow pictures).
    enum class Space { AsStored, Srgb };

    /// What is known of a picture's pixels from its upload.
    struct Look {
        bool opaque = true;       // every pixel's alpha is 255
        bool oneColour = true;    // every pixel is `colour`
        Color colour{1, 1, 1, 1};
    };
    /// The GL texture name for `texture` (uploaded now if needed); a plain white one for
    /// null. With `look`, says what its pixels are like.
    unsigned Get(const std::shared_ptr<const Texture>& texture, Edges edges = Edges::Repeat, Look* look = nullptr,
                 Space space = Space::AsStored);
    /// A 1 x 1 white texture, for surfaces without a picture.
    unsigned White() const { return white_; }
    /// A 1 x 1 texture standing in for a missing picture of the scene's, read as `space`
    /// says and sampled exactly as an uploaded picture is (a software renderer compiles a
    /// shader again for each new mix of sampler settings): white, or for normal maps a
    /// normal that bends nothing.
    unsigned Blank(Space space) const { return space == Space::Srgb ? whiteSrgb_ : whiteLinear_; }
    unsigned FlatNormal() const { return flatNormal_; }
    /// Deletes `texture`'s GL textures (it is uploaded again if asked for after).
    void Drop(const Texture* texture);
    /// Deletes the GL textures of textures that no longer exist (call once a frame).
    void Sweep();
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture> texture;
        unsigned name = 0;
        const uint8_t* pixels = nullptr;  // what was uploaded, to see a replaced picture
        int width = 0, height = 0;
        Look look;
    };
    struct Key {
        const Texture* texture;
        Edges edges;
        Space space;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<const void*>()(k.texture) ^ size_t(k.edges) ^ (size_t(k.space) << 1); }
    };
    void Upload(Entry& entry, const Texture& texture, Edges edges, Space space);

    std::unordered_map<Key, Entry, KeyHash> entries_;
    unsigned white_ = 0;
    unsigned whiteSrgb_ = 0, whiteLinear_ = 0, flatNormal_ = 0;
    float anisotropy_ = 1;  // the most the driver offers, up to 8
    bool cpuMipmaps_ = false;
};

}  // namespace gw
