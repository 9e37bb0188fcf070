#include "platform/render/gl/GlGround.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/render/GroundLayers.h"
#include "platform/render/Material.h"
#include "platform/render/gl/GlState.h"
#include "platform/render/gl/GlTextures.h"

namespace gw {
namespace {

constexpr int kGrassUnit = 0, kGrassNormalUnit = 1;  // the surface shader's picture and normal map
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

void GlGround::Init(const gl::GlProgram& p) {
    uvTransform_ = p.Uniform("uUvTransform");
    hasNormalMap_ = p.Uniform("uHasNormalMap");
    hasSplat_ = p.Uniform("uHasSplat");
    variationTiling_ = p.Uniform("uVariationTiling");
    layerOn_ = p.Uniform("uLayerOn");
    for (int i = 0; i < kGroundLayerCount; ++i)
        tiling_[i] = p.Uniform(("uTiling" + std::to_string(i)).c_str());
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

void GlGround::Bind(const Material& m, GlTextures& textures, gl::GlState& state) const {
    using Space = GlTextures::Space;
    const auto picture = [&](const char* slot, Space space) {
        return textures.Get(m.GetTexture(slot).Lock(), GlTextures::Edges::Repeat, nullptr, space);
    };
    // The mesh's UVs as they are: each surface tiles by its own slot's scale.
    glUniform4f(uvTransform_, 1, 1, 0, 0);
    glUniform1i(hasNormalMap_, 1);
    const bool splat = bool(m.GetTexture(kGroundSplatSlot));
    glUniform1i(hasSplat_, splat);
    state.BindTexture(kSplatUnit, splat ? picture(kGroundSplatSlot, Space::AsStored)
                                        : textures.Blank(Space::AsStored));
    const bool variation = bool(m.GetTexture(kGroundVariationSlot));
    // Without a variation picture, mid-grey: no tint.
    state.BindTexture(kVariationUnit, variation ? picture(kGroundVariationSlot, Space::AsStored)
                                                : textures.FlatNormal());
    const Vec2 vt = variation ? m.GetTextureScale(kGroundVariationSlot) : Vec2(1);
    glUniform2f(variationTiling_, vt.x, vt.y);
    float on[kLayers] = {};
    for (int i = 0; i < kGroundLayerCount; ++i) {
        const GroundLayerSlots& slots = kGroundLayerSlots[size_t(i)];
        const Vec2 t = m.GetTextureScale(slots.color);
        glUniform2f(tiling_[i], t.x, t.y);
        if (i == 0) continue;  // grass: the surface shader's own picture and normal map
        const bool has = bool(m.GetTexture(slots.color)) && bool(m.GetTexture(slots.normal));
        on[i - 1] = has ? 1.0f : 0.0f;
        // A missing surface is not read, but its units hold grass's pictures: a software
        // renderer compiles the shader again for every new kind of picture in a unit.
        const GroundLayerSlots& bound = has ? slots : kGroundLayerSlots[0];
        state.BindTexture(kLayerUnit + i - 1, picture(bound.color, Space::Srgb));
        state.BindTexture(kLayerNormalUnit + i - 1, picture(bound.normal, Space::AsStored));
    }
    glUniform4f(layerOn_, on[0], on[1], on[2], on[3]);
}

}  // namespace gw
