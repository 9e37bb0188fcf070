/*
 * Draws the blended ground in two ways: directly, through a variant of the surface shader, or once
 * into a picture that is then used as a plain texture. Both start from a GroundPictures taken from
 * the material, which Bind sends to uniforms and texture units. For baking, a frame calls Begin,
 * then Gather for each material, then BakeGathered; Picture afterwards finds the result by the
 * same key. The bake's program is built on first need, and any failure sets a flag that stays set,
 * after which Picture returns 0.
 */
#include "platform/render/gl/GlGround.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

#include "platform/render/GroundLayers.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlInfo.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlState.h"
#include "platform/render/gl/GlTextures.h"

namespace gw {
namespace {

constexpr int kGrassUnit = 0, kGrassNormalUnit = 1;  // the surface shader's picture and normal map
// Layer i, counted without grass, has its colour at kLayerUnit + i and its normal map at
// kLayerNormalUnit + i, so the two ranges must stay at least kLayers apart.
constexpr int kSplatUnit = 5, kVariationUnit = 6, kLayerUnit = 7, kLayerNormalUnit = 11;
constexpr int kLayers = kGroundLayerCount - 1;  // beside grass

}  // namespace

const char* const GlGround::kDefine = "#define BLENDED_GROUND\n";

// Fills groundBase (linear colour), groundNormal (tangent space) and groundRough for the
// surface shader, from the surfaces at `uv` (0..1 across the ground, v from the top).
const char* const GlGround::kSource = R"(
uniform sampler2D uGrassTex, uGrassNormal;  // the surface shader's own picture and normal map units
uniform sampler2D uSplatTex;
uniform sampler2D uVariationTex;
uniform sampler2D uLayerTex0, uLayerTex1, uLayerTex2, uLayerTex3;
uniform sampler2D uLayerNormal0, uLayerNormal1, uLayerNormal2, uLayerNormal3;
uniform vec2 uTiling0, uTiling1, uTiling2, uTiling3, uTiling4;  // grass, dirt, gravel, mud, asphalt
uniform vec2 uVariationTiling;
uniform bool uHasSplat;
uniform vec4 uLayerOn;  // 1 for each of dirt, gravel, mud, asphalt that has its pictures
vec4 groundBase;
vec3 groundNormal;
float groundRough;

float groundRelief(vec3 c) { return dot(c, vec3(0.3, 0.55, 0.15)); }

void blendGround(vec2 uv) {
    vec4 splat = uHasSplat ? texture(uSplatTex, uv) * uLayerOn : vec4(0.0);
    vec2 vuv = uv * uVariationTiling;
    vec3 broad = texture(uVariationTex, vuv).rgb;
    // The splat's edges frayed by noise finer than its pixels, so that no pixel's square shows.
    vec3 fine = texture(uVariationTex, uv * uTiling0 * 0.37).rgb;
    splat = clamp(splat + (fine.b - 0.5) * 1.2 * splat * (1.0 - splat) * 4.0, 0.0, 1.0);
    float w0 = max(1.0 - dot(splat, vec4(1.0)), 0.0);
    // Only the surfaces this piece of ground has are read (uLayerOn is the same all over a
    // draw, so the branches cost nothing where a surface is missing).
    vec4 none = vec4(0.0, 0.0, 0.0, 1.0), c1 = none, n1 = none, c2 = none, n2 = none;
    vec4 c3 = none, n3 = none, c4 = none, n4 = none;
    vec4 c0 = texture(uGrassTex, uv * uTiling0), n0 = texture(uGrassNormal, uv * uTiling0);
    if (uLayerOn.x > 0.5) { c1 = texture(uLayerTex0, uv * uTiling1); n1 = texture(uLayerNormal0, uv * uTiling1); }
    if (uLayerOn.y > 0.5) { c2 = texture(uLayerTex1, uv * uTiling2); n2 = texture(uLayerNormal1, uv * uTiling2); }
    if (uLayerOn.z > 0.5) { c3 = texture(uLayerTex2, uv * uTiling3); n3 = texture(uLayerNormal2, uv * uTiling3); }
    if (uLayerOn.w > 0.5) { c4 = texture(uLayerTex3, uv * uTiling4); n4 = texture(uLayerNormal3, uv * uTiling4); }
    // Site grass is trodden and dusty: less green than a lawn, drier in broad patches.
    c0.rgb = mix(c0.rgb, vec3(dot(c0.rgb, vec3(0.3, 0.6, 0.1))), 0.3);
    c0.rgb = mix(c0.rgb, c0.rgb * vec3(1.4, 1.12, 0.6), smoothstep(0.45, 0.8, broad.g) * 0.8);
    // Blend by relief: where two surfaces meet, the one standing higher shows.
    vec4 h = vec4(splat.x + groundRelief(c1.rgb), splat.y + groundRelief(c2.rgb), splat.z + groundRelief(c3.rgb),
                  splat.w + groundRelief(c4.rgb)) * step(0.002, splat);
    float h0 = (w0 + groundRelief(c0.rgb)) * step(0.002, w0);
    float top = max(h0, max(max(h.x, h.y), max(h.z, h.w)));
    const float soft = 0.25;
    vec4 w = max(h - top + soft, 0.0) * step(0.002, splat);
    float g = max(h0 - top + soft, 0.0) * step(0.002, w0);
    float total = max(g + dot(w, vec4(1.0)), 1e-4);
    w /= total;
    g /= total;
    vec3 colour = c0.rgb * g + c1.rgb * w.x + c2.rgb * w.y + c3.rgb * w.z + c4.rgb * w.w;
    // Light and dark patches at two sizes, around 1.
    colour *= (0.8 + 0.4 * broad.r) * (0.9 + 0.2 * fine.g);
    groundBase = vec4(colour, 1.0);
    vec4 n = n0 * g + n1 * w.x + n2 * w.y + n3 * w.z + n4 * w.w;
    groundNormal = n.xyz * 2.0 - 1.0;
    groundRough = n.a;
}
)";

bool GlGround::Draws(const Material* m) {
    return m && m->shader == kGroundShader;
}

// Sampler units are stored in the program, so setting them once here is enough and Bind only
// changes which textures sit in the units. The uniform locations belong to `p` alone: another
// program needs its own GlGround.
void GlGround::Init(const gl::GlProgram& p) {
    uvTransform_ = p.Uniform("uUvTransform");
    hasNormalMap_ = p.Uniform("uHasNormalMap");
    hasSplat_ = p.Uniform("uHasSplat");
    variationTiling_ = p.Uniform("uVariationTiling");
    layerOn_ = p.Uniform("uLayerOn");
    for (int i = 0; i < kGroundLayerCount; ++i)
        tiling_[i] = p.Uniform(("uTiling" + std::to_string(i)).c_str());
    // glUniform writes to the program in use, so it has to be current before the samplers are set.
    glUseProgram(p.id());
    glUniform1i(p.Uniform("uGrassTex"), kGrassUnit);
    glUniform1i(p.Uniform("uGrassNormal"), kGrassNormalUnit);
    glUniform1i(p.Uniform("uSplatTex"), kSplatUnit);
    glUniform1i(p.Uniform("uVariationTex"), kVariationUnit);
    for (int i = 0; i < kLayers; ++i) {
        glUniform1i(p.Uniform(("uLayerTex" + std::to_string(i)).c_str()), kLayerUnit + i);
        glUniform1i(p.Uniform(("uLayerNormal" + std::to_string(i)).c_str()), kLayerNormalUnit + i);
    }
    glUseProgram(0);
}

// The result holds shared pointers, so the textures stay alive for as long as it does. A surface
// that is left out still has its tiling filled in.
GroundPictures GroundPictures::Of(const Material& m) {
    GroundPictures g;
    for (int i = 0; i < kGroundLayerCount; ++i) {
        const GroundLayerSlots& slots = kGroundLayerSlots[size_t(i)];
        g.tiling[size_t(i)] = m.GetTextureScale(slots.color);
        auto color = m.GetTexture(slots.color).Lock(), normal = m.GetTexture(slots.normal).Lock();
        // Grass is always read; another surface only with both its pictures.
        if (i > 0 && !(color && normal)) continue;
        g.color[size_t(i)] = std::move(color);
        g.normal[size_t(i)] = std::move(normal);
    }
    g.splat = m.GetTexture(kGroundSplatSlot).Lock();
    g.variation = m.GetTexture(kGroundVariationSlot).Lock();
    // Without a variation picture the tiling keeps its default of 1.
    if (g.variation) g.variationTiling = m.GetTextureScale(kGroundVariationSlot);
    return g;
}

void GroundPictures::Add(const GroundPictures& other) {
    // Starts at 1 because grass, splat and variation stay those of the first piece gathered. Where
    // both have a surface, the one already here is kept; testing the colour is enough, since Of
    // sets colour and normal together for these.
    for (size_t i = 1; i < size_t(kGroundLayerCount); ++i)
        if (!color[i] && other.color[i]) {
            // The tiling moves with the pictures, or the new surface would repeat at the scale of
            // the slot that was empty.
            color[i] = other.color[i];
            normal[i] = other.normal[i];
            tiling[i] = other.tiling[i];
        }
}

void GlGround::Bind(const Material& m, GlTextures& textures, gl::GlState& state) const {
    Bind(GroundPictures::Of(m), textures, state);
}

// Grass's own two pictures are not bound to units 0 and 1 here: the caller does that, as Bake does
// before calling this. The uniforms go to whichever program is in use.
void GlGround::Bind(const GroundPictures& g, GlTextures& textures, gl::GlState& state) const {
    using Space = GlTextures::Space;
    // Edges repeat because tiled coordinates run well past 1. Only the surface colours are asked
    // for as sRGB; normals, splat and variation are numbers rather than colours and are taken as
    // stored.
    const auto picture = [&](const std::shared_ptr<const Texture>& t, Space space) {
        return textures.Get(t, GlTextures::Edges::Repeat, nullptr, space);
    };
    // The mesh's UVs as they are: each surface tiles by its own slot's scale.
    glUniform4f(uvTransform_, 1, 1, 0, 0);
    glUniform1i(hasNormalMap_, 1);
    glUniform1i(hasSplat_, g.splat != nullptr);
    // With uHasSplat at 0 the shader does not sample this unit, but it still gets a picture.
    state.BindTexture(kSplatUnit, g.splat ? picture(g.splat, Space::AsStored) : textures.Blank(Space::AsStored));
    // Without a variation picture, mid-grey: no tint.
    state.BindTexture(kVariationUnit, g.variation ? picture(g.variation, Space::AsStored) : textures.FlatNormal());
    glUniform2f(variationTiling_, g.variationTiling.x, g.variationTiling.y);
    float on[kLayers] = {};
    for (size_t i = 0; i < size_t(kGroundLayerCount); ++i) {
        glUniform2f(tiling_[i], g.tiling[i].x, g.tiling[i].y);
        if (i == 0) continue;  // grass: the surface shader's own picture and normal map
        const bool has = g.color[i] != nullptr;
        on[i - 1] = has ? 1.0f : 0.0f;
        // A missing surface is not read, but its units hold grass's pictures: a software
        // renderer compiles the shader again for every new kind of picture in a unit.
        const size_t bound = has ? i : 0;
        // The - 1 skips grass: gravel, i = 2, has its colour in unit 7 + 2 - 1 = 8 and its normal
        // map in unit 12.
        state.BindTexture(kLayerUnit + int(i) - 1, picture(g.color[bound], Space::Srgb));
        state.BindTexture(kLayerNormalUnit + int(i) - 1, picture(g.normal[bound], Space::AsStored));
    }
    // The shader multiplies the splat by these, so a missing surface's share falls to grass: where
    // only mud is painted, at 0.7, and mud is missing, grass's weight is 1 - 0 = 1 instead of 0.3.
    glUniform4f(layerOn_, on[0], on[1], on[2], on[3]);
}

namespace {

// One triangle over the whole picture; each pixel blends the ground at its place in the
// mesh's UVs (v from the top, as the surface shader reads them).
constexpr const char* kBakeVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// gl_FragCoord is at pixel centres, so the first of 1536 pixels blends the ground at 0.5 / 1536.
// Row 0 of the picture holds v = 0, the top of the ground, so the mesh's UVs fit the baked picture
// unchanged. Alpha is not converted, as an sRGB texture keeps it linear.
constexpr const char* kBakeFragment = R"(
uniform float uBakeSize;
out vec4 fragColor;
void main() {
    blendGround(gl_FragCoord.xy / uBakeSize);
    // Stored as sRGB (the picture is read back as one), roughness beside it.
    fragColor = vec4(toSrgb(groundBase.rgb), groundRough);
}
)";

}  // namespace

// The OpenGL context these names were made in must still be current.
GlGroundBake::~GlGroundBake() {
    for (auto& [key, b] : baked_)
        if (b.texture) glDeleteTextures(1, &b.texture);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The key holds a bare address for hashing; the shared pointer beside it lets the caller test and
// watch the texture itself. With neither splat nor grass, both are null.
std::pair<GlGroundBake::Key, std::shared_ptr<const Texture>> GlGroundBake::KeyOf(const GroundPictures& g) {
    if (g.splat) return {Key{g.splat.get()}, g.splat};
    return {Key{g.color[0].get(), g.tiling[0].x, g.tiling[0].y}, g.color[0]};
}

// Only the frame's list is emptied; baked pictures stay for reuse.
void GlGroundBake::Begin() { gathered_.clear(); }

void GlGroundBake::Gather(const Material& m) {
    const GroundPictures g = GroundPictures::Of(m);
    // The first piece with a key makes the entry and later ones add to it: a piece with dirt and
    // another with mud on the same splat end as one ground with both.
    auto [it, fresh] = gathered_.try_emplace(KeyOf(g).first, g);
    if (!fresh) it->second.Add(g);
}

bool GlGroundBake::Build() {
    // The program's id doubles as the mark that everything below has been made, so later calls
    // return at once.
    if (program_.id()) return true;
    std::string error;
    // GLSL wants #version before anything else, and blendGround has to be defined before the
    // bake's main calls it.
    const std::string fragment = std::string("#version 330 core\n") + GlGround::kDefine + gl::shaders::kCommon +
                                 GlGround::kSource + kBakeFragment;
    if (!program_.Build("ground bake", kBakeVertex, fragment, error)) {
        Log::Error(error + "; the ground is drawn blended instead");
        return false;
    }
    ground_.Init(program_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most_);
    glGenFramebuffers(1, &framebuffer_);
    glGenVertexArrays(1, &vao_);
    return true;
}

// Unchanged grounds cost a few comparisons a frame. Gather must have seen every piece first, or a
// ground is baked without the surfaces of those still to come.
void GlGroundBake::BakeGathered(GlTextures& textures, gl::GlState& state) {
    for (auto& [key, pictures] : gathered_) {
        // The flag is never cleared, so after one failure no further bake is tried and its error
        // is not logged again.
        if (failed_) return;
        const std::shared_ptr<const Texture> named = KeyOf(pictures).second;
        if (!named) continue;  // nothing to bake: no splat and no grass
        Baked& b = baked_[key];
        // A bake is reused only if the key's texture is the same object with its pixels at the
        // same address, and every picture and tiling matches. Painting a new surface on one piece
        // therefore bakes the whole ground again.
        if (b.texture && b.named.lock() == named && b.pixels == named->pixels.data() && b.pictures == pictures) continue;
        b.named = named;
        b.pixels = named->pixels.data();
        b.pictures = pictures;
        failed_ = !Bake(b, textures, state);
    }
}

unsigned GlGroundBake::Picture(const Material& m) const {
    if (failed_) return 0;
    // A single piece may lack surfaces its ground was baked with; that does not matter, since the
    // key depends only on the splat, or on grass and its tiling.
    const auto found = baked_.find(KeyOf(GroundPictures::Of(m)).first);
    return found != baked_.end() ? found->second.texture : 0;
}

bool GlGroundBake::Bake(Baked& b, GlTextures& textures, gl::GlState& state) {
    // Has to come first: it also reads the size limit and makes the framebuffer used below.
    if (!Build()) return false;
    if (!b.texture) {
        // The size is fixed at the first bake and the texture reused by later ones. A ground with
        // a splat gets 1536 pixels a side, or 1024 where that is the largest OpenGL allows.
        b.size = std::min(b.pictures.splat ? kSize : kPlainSize, most_);
        glGenTextures(1, &b.texture);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The null pointer reserves storage without filling it; the draw below writes every pixel.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, b.size, b.size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A software renderer reads half the texels from the nearest of the picture's sizes,
        // at the price of a faint seam where one size gives way to the next.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        gl::IsSoftwareRenderer() ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    state.BindFramebuffer(framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("This OpenGL cannot draw into an sRGB picture; the ground is drawn blended instead");
        // The default framebuffer is put back before leaving, so later drawing does not go to the
        // incomplete one.
        state.BindFramebuffer(0);
        return false;
    }
    state.Viewport(0, 0, b.size, b.size);
    state.Set(gl::GlState::kDepthTest, false);
    // Alpha holds roughness here, and blending could treat it as opacity and mix in the old
    // contents. A leftover scissor box would likewise cut off part of the picture.
    state.Set(gl::GlState::kBlend, false);
    state.Set(gl::GlState::kScissor, false);
    state.UseProgram(program_.id());
    glUniform1f(program_.Uniform("uBakeSize"), float(b.size));
    // Grass in the surface shader's own units, the rest where the variant reads them.
    state.BindTexture(kGrassUnit, textures.Get(b.pictures.color[0], GlTextures::Edges::Repeat, nullptr, GlTextures::Space::Srgb));
    state.BindTexture(kGrassNormalUnit, textures.Get(b.pictures.normal[0], GlTextures::Edges::Repeat, nullptr, GlTextures::Space::AsStored));
    ground_.Bind(b.pictures, textures, state);
    // The vertex shader works from gl_VertexID alone, but a core profile still needs a vertex
    // array bound. The three corners are (-1,-1), (3,-1) and (-1,3), which cover the whole view.
    state.BindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The picture is detached before it is read, since sampling a texture that is also the drawing
    // target is undefined.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    state.BindFramebuffer(0);
    state.BindTexture(0, b.texture);
    // Has to follow each bake: drawing fills only the largest size, and the smaller ones would
    // keep the previous ground.
    glGenerateMipmap(GL_TEXTURE_2D);
    // The surfaces' own pictures are not read again until the next bake: their memory back.
    for (const auto* pictures : {&b.pictures.color, &b.pictures.normal})
        for (const auto& t : *pictures) textures.Drop(t.get());
    for (const auto* t : {&b.pictures.splat, &b.pictures.variation}) textures.Drop(t->get());
    // The new texture was bound with glBindTexture directly, behind `state`, so its record of
    // bindings is not relied on after a bake.
    state.Forget();
    return true;
}

void GlGroundBake::Sweep() {
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->second.named.expired()) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            // erase returns the entry that follows, so the iterator is advanced only in the other
            // branch.
            it = baked_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace gw
