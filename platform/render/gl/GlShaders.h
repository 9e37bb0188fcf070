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
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
vec3 toneMap(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
// The sky along `dir`, as shown; below the horizon the haze.
vec3 skyShown(vec3 dir) {
    if (!uSkyOn) return uHorizon;
    float up = max(dir.y, 0.0);
    vec3 c = mix(uHorizon, uZenith, pow(up, 0.5));
    float towardsSun = max(dot(dir, uSunDir), 0.0);
    return c + vec3(1.0, 0.9, 0.7) * pow(towardsSun, 24.0) * 0.22;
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
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // Mesh UVs have v = 0 at the picture's bottom; textures are stored top row first.
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vec4 s = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    vShadow = s.xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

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
uniform bool uHasNormalMap;
uniform bool uHasBaseTex;     // false: the picture is plain white, and not read
uniform int uRoughChannels;   // 0 none, 1 roughness in green and metal in blue, 2 roughness in red
uniform int uAlphaMode;       // 0 solid, 1 cut-out, 2 see-through
uniform float uAlphaCutoff;
uniform bool uUnlit;
uniform vec3 uSunLight;       // linear, times intensity
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uEye;
uniform vec2 uFog;            // start and end, metres
uniform float uExposure;
uniform int uShadowTaps;      // 0 none, 1 one filtered lookup, 3 a 3 x 3 of them
uniform float uShadowTexel;
out vec4 fragColor;

const float PI = 3.14159265;

float sunShadow() {
    if (uShadowTaps == 0) return 1.0;
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit;
    if (uShadowTaps == 1) {
        lit = texture(uShadowMap, p);
    } else {
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, p + vec3(vec2(x, y) * uShadowTexel, 0.0));
        lit /= 9.0;
    }
    // Fade out towards the map's edge, so its end never shows as a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
}

vec3 surfaceNormal(vec3 n, vec3 toEye) {
    if (uHasNormalMap) {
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
    return n;
}

void main() {
#ifdef BLENDED_GROUND
    blendGround(vUv);  // GlGround's: the ground's surfaces, blended
    vec4 base = groundBase * uBaseColor;
#else
    vec4 base = uHasBaseTex ? texture(uBaseTex, vUv) * uBaseColor : uBaseColor;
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
#ifndef BLENDED_GROUND
        if (dot(n, toEye) < 0.0) n = -n;  // both faces are drawn; light the one we see
#endif
        n = surfaceNormal(n, toEye);
        float metal = uMetallic, rough = uRoughness;
#ifdef BLENDED_GROUND
        rough *= groundRough;
#else
        if (uRoughChannels == 1) {
            vec4 mr = texture(uRoughTex, vUv);
            rough *= mr.g;
            metal *= mr.b;
        } else if (uRoughChannels == 2) {
            rough *= texture(uRoughTex, vUv).r;
        }
#endif
        rough = clamp(rough, 0.045, 1.0);
        vec3 l = uSunDir;
        vec3 h = normalize(l + toEye);
        float nl = max(dot(n, l), 0.0), nv = max(dot(n, toEye), 1e-3), nh = max(dot(n, h), 0.0);
        float vh = max(dot(toEye, h), 0.0);
        vec3 f0 = mix(vec3(0.04), base.rgb, metal);
        vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
        float a = rough * rough, a2 = a * a;
        float dd = nh * nh * (a2 - 1.0) + 1.0;
        float distribution = a2 / (PI * dd * dd);
        float k = (rough + 1.0) * (rough + 1.0) / 8.0;
        float geometry = (nl / (nl * (1.0 - k) + k)) * (nv / (nv * (1.0 - k) + k));
        vec3 specular = distribution * geometry * fresnel / max(4.0 * nl * nv, 1e-3);
        vec3 diffuse = (1.0 - fresnel) * (1.0 - metal) * base.rgb;
        // Light units fold in pi: a white matte face towards the sun gets uSunLight.
        vec3 direct = (diffuse + specular * PI) * uSunLight * nl * sunShadow();
        vec3 ambientLight = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
        vec3 reflected = mix(uGroundLight, uSkyLight, reflect(-toEye, n).y * 0.5 + 0.5);
        vec3 envFresnel = f0 + (max(vec3(1.0 - rough), f0) - f0) * pow(1.0 - nv, 5.0);
        vec3 ambient = (1.0 - metal) * base.rgb * ambientLight + envFresnel * reflected * (1.0 - 0.7 * rough);
        vec3 emissive = uEmissive;
        if (emissive != vec3(0.0)) emissive *= texture(uEmissiveTex, vUv).rgb;
        shown = toSrgb(toneMap((direct + ambient + emissive) * uExposure));
    }
    float fog = clamp((distanceToEye - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(shown, skyShown(-toEye), fog * fog * (3.0 - 2.0 * fog)), base.a);
}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    // One triangle over the whole screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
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
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace gw::gl::shaders
