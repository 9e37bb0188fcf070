// The scene's shaders: the lit surface (metal and roughness shading in linear light, the
// sun's shadow, sky and ground light, distance haze), the sky, and the shadow map's depth.
#pragma once

namespace gw::gl::shaders {

// Shared by the surface and the sky: colour spaces, tone mapping, the sky's colour.
inline constexpr const char* kCommon = R"(
uniform vec3 uHorizon;   // the haze at the horizon, as shown (sRGB)
uniform vec3 uZenith;    // the sky straight up, as shown
uniform vec3 uSunDir;    // towards the sun
uniform bool uSkyOn;
vec3 toLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
// Linear to sRGB through three square roots instead of a power (within a quarter of a
// step of 255 of the exact curve): a software renderer pays dearly for every pow().
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
    return mix(c * 12.92, curve, step(0.0031308, c));
}
float pow5(float x) { float x2 = x * x; return x2 * x2 * x; }
vec3 toneMap(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
// The sky along `dir`, as shown; below the horizon the haze.
vec3 skyShown(vec3 dir) {
    if (!uSkyOn) return uHorizon;
    float up = max(dir.y, 0.0);
    vec3 c = mix(uHorizon, uZenith, sqrt(up));
    float s = max(dot(dir, uSunDir), 0.0);
    float s8 = s * s; s8 *= s8; s8 *= s8;
    return c + vec3(1.0, 0.9, 0.7) * (s8 * s8 * s8) * 0.22;  // the glow around the sun: s^24
}
)";

inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy: tiling, zw: offset
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // metres along the normal, against shadow acne
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec3 vShadow;
void main() {
#ifdef SKINNED
    mat4 skin = skinMatrix();
    vec4 world = uModel * (skin * vec4(aPosition, 1.0));
    vNormal = uNormalMatrix * (mat3(skin) * aNormal);
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
#endif
    vWorld = world.xyz;
    // Mesh UVs have v = 0 at the picture's bottom; textures are stored top row first.
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vec4 s = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    vShadow = s.xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// The surface's fragment shader is built in variants, each with only the work its
// materials need, since a software renderer runs both sides of every branch: BASE_TEX,
// NORMAL_MAP, ROUGH_MAP and EMISSIVE_MAP when the material has that picture, CUT_OUT for
// cut-out and see-through materials (only they may discard a pixel), and SHADOW_TAPS 0
// (no shadows), 1, 4 or 9 filtered lookups of the sun's shadow map; MATTE for the baked
// ground, rough and dull: the sun's and the sky's light on its colour, without highlights.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec3 vShadow;
uniform sampler2D uBaseTex;
uniform sampler2D uNormalTex;
uniform sampler2D uRoughTex;
uniform sampler2D uEmissiveTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uBaseColor;      // linear
uniform vec3 uEmissive;       // linear
uniform float uMetallic;
uniform float uRoughness;
uniform float uNormalScale;
uniform int uRoughChannels;   // with ROUGH_MAP: 1 roughness in green and metal in blue, 2 roughness in red
uniform int uAlphaMode;       // 0 solid, 1 cut-out, 2 see-through
uniform float uAlphaCutoff;
uniform bool uUnlit;
uniform vec3 uSunLight;       // linear, times intensity
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uEye;
uniform vec2 uFog;            // start and end, metres
uniform float uExposure;
uniform float uShadowTexel;
out vec4 fragColor;

const float PI = 3.14159265;

// Each lookup compares 2 x 2 texels and blends them; several lookups half a texel or a
// texel apart widen that into a tent over 3 x 3 or 4 x 4 texels, so that a shadow's edge
// is a soft ramp rather than a staircase of the map's texels.
float sunShadow() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    float lit = texture(uShadowMap, p);
#elif SHADOW_TAPS == 4
    float h = 0.5 * uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-h, -h, 0.0)) + texture(uShadowMap, p + vec3(h, -h, 0.0)) +
                        texture(uShadowMap, p + vec3(-h, h, 0.0)) + texture(uShadowMap, p + vec3(h, h, 0.0)));
#else
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, p + vec3(vec2(x, y) * uShadowTexel, 0.0));
    lit /= 9.0;
#endif
    // Fade out towards the map's edge, so its end never shows as a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
#endif
}

vec3 surfaceNormal(vec3 n, vec3 toEye) {
#ifdef NORMAL_MAP
    {
        vec3 dpx = dFdx(vWorld), dpy = dFdy(vWorld);
        vec2 dux = dFdx(vUv), duy = dFdy(vUv);
        vec3 t = dpx * duy.y - dpy * dux.y;
        vec3 b = dpy * dux.x - dpx * duy.x;
        float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
#ifdef BLENDED_GROUND
        vec3 m = groundNormal;
#else
        vec3 m = texture(uNormalTex, vUv).xyz * 2.0 - 1.0;
#endif
        m.xy *= uNormalScale;
        // Our texture v runs down the picture: flip the bitangent back.
        n = normalize(m.x * t * scale - m.y * b * scale + m.z * n);
    }
#endif
    return n;
}

void main() {
#ifdef BLENDED_GROUND
    blendGround(vUv);  // GlGround's: the ground's surfaces, blended
    vec4 base = groundBase * uBaseColor;
#elif defined(BASE_TEX)
    vec4 base = texture(uBaseTex, vUv) * uBaseColor;
#else
    vec4 base = uBaseColor;
#endif
#ifdef CUT_OUT
    // Only the cut-out and see-through variant may discard: without it a software renderer
    // tests depth before shading, and hidden pixels cost nothing.
    if (uAlphaMode == 1 && base.a < uAlphaCutoff) discard;
#endif
    vec3 toEye = uEye - vWorld;
    float distanceToEye = length(toEye);
    toEye /= max(distanceToEye, 1e-4);
    vec3 shown;
    if (uUnlit) {
        shown = toSrgb(base.rgb);
    } else {
        vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
        // The ground is seen from above: at a crest's silhouette it keeps its normal.
#if !defined(BLENDED_GROUND) && !defined(MATTE)
        if (dot(n, toEye) < 0.0) n = -n;  // both faces are drawn; light the one we see
#endif
        n = surfaceNormal(n, toEye);
        float metal = uMetallic, rough = uRoughness;
#ifdef BLENDED_GROUND
        rough *= groundRough;
#elif defined(ROUGH_MAP)
        vec4 mr = texture(uRoughTex, vUv);
        if (uRoughChannels == 1) {
            rough *= mr.g;
            metal *= mr.b;
        } else {
            rough *= mr.r;
        }
#endif
        vec3 l = uSunDir;
        vec3 ambientLight = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
#ifdef MATTE
        vec3 direct = base.rgb * uSunLight * max(dot(n, l), 0.0) * sunShadow();
        vec3 ambient = base.rgb * ambientLight;
        vec3 emissive = vec3(0.0);
#else
        rough = clamp(rough, 0.045, 1.0);
        vec3 h = normalize(l + toEye);
        float nl = max(dot(n, l), 0.0), nv = max(dot(n, toEye), 1e-3), nh = max(dot(n, h), 0.0);
        float vh = max(dot(toEye, h), 0.0);
        vec3 f0 = mix(vec3(0.04), base.rgb, metal);
        vec3 fresnel = f0 + (1.0 - f0) * pow5(1.0 - vh);
        float a = rough * rough, a2 = a * a;
        float dd = nh * nh * (a2 - 1.0) + 1.0;
        float distribution = a2 / (PI * dd * dd);
        float k = (rough + 1.0) * (rough + 1.0) / 8.0;
        float geometry = (nl / (nl * (1.0 - k) + k)) * (nv / (nv * (1.0 - k) + k));
        vec3 specular = distribution * geometry * fresnel / max(4.0 * nl * nv, 1e-3);
        vec3 diffuse = (1.0 - fresnel) * (1.0 - metal) * base.rgb;
        // Light units fold in pi: a white matte face towards the sun gets uSunLight.
        vec3 direct = (diffuse + specular * PI) * uSunLight * nl * sunShadow();
        vec3 reflected = mix(uGroundLight, uSkyLight, reflect(-toEye, n).y * 0.5 + 0.5);
        vec3 envFresnel = f0 + (max(vec3(1.0 - rough), f0) - f0) * pow5(1.0 - nv);
        vec3 ambient = (1.0 - metal) * base.rgb * ambientLight + envFresnel * reflected * (1.0 - 0.7 * rough);
        vec3 emissive = uEmissive;
#ifdef EMISSIVE_MAP
        emissive *= texture(uEmissiveTex, vUv).rgb;
#endif
#endif
        shown = toSrgb(toneMap((direct + ambient + emissive) * uExposure));
    }
    float fog = clamp((distanceToEye - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(shown, skyShown(-toEye), fog * fog * (3.0 - 2.0 * fog)), base.a);
}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec2 uCorners[5];  // the part of the screen the sky may show in (SkyOutline), a fan
out vec3 vDirection;
void main() {
    // At the far plane.
    vec2 p = uCorners[gl_VertexID];
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSunShown;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    vec3 c = skyShown(dir);
    float disc = smoothstep(0.99985, 0.99993, dot(dir, uSunDir));  // about half a degree across
    fragColor = vec4(mix(c, uSunShown, disc), 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;  // the sprite's corner, already facing the camera
layout(location = 1) in vec2 aCorner;    // 0..1 across the sprite
layout(location = 2) in vec4 aColor;     // as shown
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aCorner;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform vec3 uEye;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTexture) {
        vec4 t = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
        c *= t;  // a sprite picture as stored: already as shown
    } else {
        float r = length(vUv * 2.0 - 1.0);  // a soft round spot
        c.a *= 1.0 - smoothstep(0.2, 1.0, r);
    }
    if (c.a <= 0.003) discard;
    vec3 toEye = uEye - vWorld;
    float d = length(toEye);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(c.rgb, skyShown(-toEye / max(d, 1e-4)), fog), c.a);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() {
#ifdef SKINNED
    gl_Position = uLightViewProjection * (uModel * (skinMatrix() * vec4(aPosition, 1.0)));
#else
    gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0));
#endif
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The edge smoothing over the finished picture (FXAA): where the brightness of a pixel's
// four diagonal neighbours says an edge runs through it, the picture is read along the
// edge's direction and blended, unless that blend strays outside the neighbours' range
// (a detail, not an edge). The rest of the picture is passed through as it was. Drawn as
// one triangle over its target, at the picture's own size (the neighbours are then read
// as they are stored, without filtering, which a software renderer does at a fraction of
// the cost) or over a larger screen (stretched at the same time); uTexel is one texel of
// the picture read.
//
// One triangle over the whole target: the edge smoothing's and the veil's.
inline constexpr const char* kOverTargetVertex = R"(#version 330 core
out vec2 vUv;  // 0..1 across the target, y up
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 texel(ivec2 p, ivec2 last) { return texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 at = ivec2(vUv / uTexel);
    vec3 centre = texel(at, last);
    float nw = luma(texel(at + ivec2(-1, -1), last));
    float ne = luma(texel(at + ivec2(1, -1), last));
    float sw = luma(texel(at + ivec2(-1, 1), last));
    float se = luma(texel(at + ivec2(1, 1), last));
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) {  // no edge here
        fragColor = vec4(centre, 1.0);
        return;
    }
    // Across the brightness gradient, that is along the edge.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 inner = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
    vec3 outer = 0.5 * inner + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lumaOuter = luma(outer);
    fragColor = vec4(lumaOuter < lo || lumaOuter > hi ? inner : outer, 1.0);
}
)";

// A picture over the whole target, tinted, drawn by kOverTargetVertex: the picture read
// from uUv0 at the top-left corner to uUv1 at the bottom-right, as the widgets draw an image.
inline constexpr const char* kVeilFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec4 uColour;
uniform vec2 uUv0;
uniform vec2 uUv1;
out vec4 fragColor;
void main() { fragColor = uColour * texture(uPicture, mix(uUv0, uUv1, vec2(vUv.x, 1.0 - vUv.y))); }
)";

}  // namespace gw::gl::shaders
