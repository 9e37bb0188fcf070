// GlSceneRenderer: the 3D part of a frame in OpenGL 3.3 core.
//
// Provides: the view of the topmost enabled camera (highest depth; each camera clears
// to its background, so the one on top is all that shows). Surfaces are shaded in linear
// light with metal and roughness (the material's colour and picture, normal map,
// roughness or metal-roughness map, glow), lit by the scene's sun and by sky and ground
// light, tone mapped with the camera's exposure and written out as sRGB; far surfaces fade
// into the haze of the sky behind them. The surface shader is built in variants, each
// doing only what its materials need (a software renderer runs both sides of a branch).
// With a sun in the scene the sky is drawn (the
// sun's horizon colour up to its sky colour, with a sun disc) and
// the sun casts shadows from a shadow map fitted to the view (quality off, low, high);
// without one, a default sun lights the scene over a flat background. Draws go in the
// order of a 64-bit key: the ground's pieces (the highest first, each height near to
// far), the other solid ones, cut-out,
// then see-through ones far to near; particles last, as camera-facing soft sprites (a
// picture, or a soft round spot). What lies wholly outside the view is not drawn, and
// neither is an object of some size whose box the last frame found wholly hidden behind
// what was drawn, while the view has barely moved since (one occlusion query an object,
// read a frame later so that nothing waits for it); it still casts its shadow. With
// multisampling asked for, or a resolution scale below 1, the scene is drawn into an
// off-screen framebuffer (multisampled, at the scale times the window's size) and resolved
// and stretched onto the screen, so that only the 3D picture pays for it or is softened
// (the widgets over it are drawn at the screen's resolution and smooth their own). Edge
// smoothing by FXAA draws the scene into a texture and blends across its edges, at the
// picture's size, before it is stretched onto the screen. Without a camera the screen is
// cleared to black.
// A mesh made of parts draws each part with its own material from the renderer's list.
// A skinned mesh is bent by its joints on the card (GlSkinning.h), in its shadow too.
// Leaves out: several lights,
// several cameras blended together, image-based reflections.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/DrawKey.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlGround.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlState.h"

namespace gw {

class GlTextures;

class GlSceneRenderer {
public:
    /// Needs a current OpenGL 3.3 core context; false with `error` set when a shader fails.
    bool Init(std::string& error);
    ~GlSceneRenderer();

    /// Draws the frame's 3D scene over the whole `width` x `height` framebuffer.
    void Draw(const RenderFrame& frame, int width, int height, GlTextures& textures);
    /// Drops the GPU copies of meshes that no longer exist (call once a frame).
    void Sweep();
    /// The scene's edge smoothing. Multisampling is clamped to what the OpenGL offers;
    /// FXAA draws the scene off-screen and smooths it on its way onto the screen (and
    /// stretches it there, below full scale). Returns the one used.
    AntiAliasing SetAntiAliasing(AntiAliasing aa);
    /// The scene's resolution as a share of the screen's (0.25..1; clamped). Below 1 the
    /// scene is drawn into a smaller picture and stretched onto the screen with linear
    /// filtering: a softer picture for a fraction of the shading. Returns the scale used.
    float SetScale(float scale);
    float scale() const { return scale_; }
    static constexpr float kMinScale = 0.25f;
    void SetShadowQuality(ShadowQuality quality) { shadowQuality_ = quality; }
    ShadowQuality shadowQuality() const { return shadowQuality_; }
    /// Rows at the top and at the bottom of the screen that something opaque drawn over
    /// the scene hides across the screen's whole width (a banner): from the next Draw on,
    /// the scene is not drawn there.
    void SetHiddenRows(int top, int bottom) { hiddenTop_ = std::max(top, 0), hiddenBottom_ = std::max(bottom, 0); }
    /// A see-through picture over the whole screen, under everything else the widgets
    /// draw (a menu's tint over the site): `texture` (its picture as stored, tinted by
    /// `colour`, 0..1 as the widgets' bytes give it) read from `uv0` at the screen's
    /// top-left corner to `uv1` at its bottom-right, blended as the widgets blend. The
    /// next Draw lays it over the scene's own picture before the picture is stretched,
    /// over fewer pixels than the screen's, or onto the screen when there is no scene.
    struct Veil {
        unsigned texture = 0;  // 0: none
        glm::vec2 uv0{0}, uv1{1};
        glm::vec4 colour{1};
    };
    void SetVeil(const Veil& veil) { veil_ = veil; }
    void SetGroundDetail(GroundDetail detail) { groundDetail_ = detail; }
    GroundDetail groundDetail() const { return groundDetail_; }
    /// Draw calls of the last frame (shadow map and scene); what lies wholly outside the
    /// view, or outside the shadow map's cover, is not drawn there.
    int drawCalls() const { return drawCalls_; }
    /// Draws of the last frame left out because what was drawn in front of them hid them
    /// the frame before (their shadows stay).
    int hiddenDraws() const { return hiddenDraws_; }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> mesh;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        uint32_t serial = 0;  // for the draw keys
        bool skinned = false; // carries joints and weights (attributes 3 and 4)
        bool closed = false;  // wraps solids all round (IsClosed): from outside, its far faces never show
        Vec3 boundsMin{0}, boundsMax{0};  // round its positions
        std::vector<std::pair<Vec3, Vec3>> partBounds;  // round each part's, when it has several
        std::vector<Mesh::Part> lodParts;  // each part's coarse copy (MeshLod), after the mesh's indices; none: no copy
    };
    // A mesh of this many indices or more gets a coarse copy of kLodCells a side, drawn
    // when its box is less than kLodPixels across on the picture, and cast into the shadow
    // map when it is less than that many of the map's texels across.
    static constexpr int kLodMinIndices = 300, kLodCells = 24;
    static constexpr float kLodPixels = 40;
    // One draw, with what it binds, ready to sort.
    struct Prepared {
        uint64_t key = 0;
        const MeshDraw* draw = nullptr;
        const GpuMesh* mesh = nullptr;
        uint32_t firstIndex = 0;  // the part of the mesh drawn
        int indexCount = 0;
        const Material* material = nullptr;
        Color color{1};  // sRGB, the filter's times the material's
        unsigned base = 0, normal = 0, rough = 0, emissive = 0;
        int roughChannels = 0;
        uint32_t features = 0;  // which variant of the surface shader draws it
        WorldBox box;             // round what it draws, in the world
        bool anywhere = false;    // bent by its joints: it may reach past its box
        bool seen = true;         // in the camera's view
        bool bakedGround = false; // the blended ground drawn from its baked picture (`base`)
        bool ground = false;      // a piece of the ground: drawn first, near to far
        bool testHidden = false;  // worth asking whether it is hidden (TestHidden)
        bool leftOut = false;     // in view, but hidden last frame (LeaveOutHidden)
        bool cull = false;        // its far faces are skipped: a closed mesh with every part drawn solid
        bool mirrored = false;    // its model matrix turns it inside out, and its faces' winding with it
        uint32_t part = 0;        // of its mesh
        uint32_t wholeFirst = 0;  // the part's own indices, where a coarse copy is drawn in their place
        int wholeCount = 0;
        uint32_t coarseFirst = 0;  // the part's coarse copy, drawn or not; none when its count is 0
        int coarseCount = 0;
        float across = 0;  // metres across its mesh's box
        uint32_t casterFirst = 0;  // what it casts into the shadow map (DrawShadowMap)
        int casterCount = 0;
    };
    // The ground's key: first of all the draws, the pieces reaching highest first (a mound
    // before the flat ground under it, that before the far ground below), then near to far
    // by `distance`.
    static uint64_t GroundKey(float top, float distance) {
        const float below = std::clamp((1000.0f - top) * 100.0f, 0.0f, float(0xffffff));  // centimetres under 1 km
        return DrawKey(DrawPass::Solid, 0, uint32_t(below), distance);
    }
    // Below this many indices a mesh is cheaper to draw than to test.
    static constexpr int kHiddenTestIndices = 300;
    struct SurfaceUniforms {
        int viewProjection, model, normalMatrix, uvTransform, shadowMatrix, shadowNormalOffset;
        int baseColor, emissive, metallic, roughness, normalScale, roughChannels, alphaMode, alphaCutoff, unlit;
        int sunLight, skyLight, groundLight, eye, fog, exposure, shadowTexel;
        int joints;  // the skinned variants' joint matrices
    };
    // The sky's colours, which the surfaces' haze, the sky and the particles all read.
    struct SkyUniforms {
        int horizon = -1, zenith = -1, sunDir = -1, skyOn = -1;
        static SkyUniforms Of(const gl::GlProgram& program);
        void Set(const SunView& sun, const CameraView& camera) const;  // on the program in use
    };

    const GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    static void Release(GpuMesh& m);
    /// The frame's draws in order, each marked whether `view` can see it.
    void Prepare(const RenderFrame& frame, const glm::vec3& eye, float nearClip, float pixelsAtOneMetre, const Frustum& view,
                 GlTextures& textures);
    /// The sun's cover for this frame's view: the last one while the view stays inside it.
    glm::mat4 ShadowCoverFor(const glm::mat4& view, const glm::mat4& projection, float distance, const Vec3& towardsSun,
                             int size);
    /// The casters that keep still come from the kept map, drawn again only when they
    /// change; the rest are drawn over a copy of it.
    void DrawShadowMap(const glm::mat4& lightViewProjection);
    void DrawCaster(const Prepared& p);  // its casterFirst, casterCount
    /// On a software renderer, hands what has been drawn so far to its drawing threads, so
    /// that they fill it in while this thread goes on with the rest: it starts on a batch
    /// only when it is flushed (or full), and the frame would otherwise wait for the swap.
    /// Called after the shadow map, the ground, the solid surfaces and the whole scene.
    void HandOff();
    /// Reads last frame's hidden tests and, when the view has barely moved since, leaves
    /// out of this frame's colour passes the objects whose boxes were wholly hidden then.
    /// They still cast their shadows.
    void LeaveOutHidden(const glm::mat4& view, const glm::mat4& projection);
    /// With the solid surfaces drawn: one occlusion query an object worth the test, over
    /// its box, answered by the next frame.
    void TestHidden(const glm::mat4& viewProjection);
    /// Skips `p`'s far faces when it may (Prepared::cull), and draws both faces otherwise.
    void Cull(const Prepared& p);
    // Our triangles wind counter-clockwise round their outward side in the world, and the
    // camera's view is left-handed: on the picture a face towards the eye runs clockwise.
    static constexpr bool kFrontClockwise = true;
    void DrawSurface(const Prepared& p);
    /// True when `p` is drawn bent by its joints (GlSkinning.h).
    static bool Skinned(const Prepared& p);
    void DrawParticles(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection,
                       const glm::vec3& eye, GlTextures& textures);
    void DrawSky(const CameraView& camera, const glm::mat4& viewProjection, const SunView& sun);
    // An off-screen framebuffer: colour (a texture when it is read by a pass after it),
    // and depth when the scene draws into it.
    struct Target {
        unsigned framebuffer = 0, color = 0, depth = 0;
        bool texture = false;
        int width = 0, height = 0;
    };
    /// Makes `t` (again) at `width` x `height` unless it is that already; false (and `t`
    /// empty) when this OpenGL cannot draw into it.
    static bool Make(Target& t, int samples, bool depth, bool texture, int width, int height);
    static void Release(Target& t);
    /// Binds the framebuffer the scene is drawn into, at `width` x `height`.
    bool BindOffscreen(int width, int height);
    /// Resolves and stretches the off-screen scene onto the screen's `width` x `height`.
    void Present(int width, int height);
    void ReleaseOffscreen();

    gl::GlState state_;
    // The surface shader's variants by what they do (a software renderer runs both sides of
    // a branch, so a material pays only for the pictures it has): the bits below (kSkinned:
    // bent by its joints, GlSkinning.h; kGround: the blended ground, GlGround; kMatte: the
    // baked ground's light without highlights), and the
    // shadow map's lookups (0, 1, 4, 9) from kTapsShift up. Built on first use.
    static constexpr uint32_t kCutOut = 1, kBaseTex = 2, kNormalMap = 4, kRoughMap = 8, kEmissiveMap = 16, kSkinned = 32, kGround = 64, kMatte = 128;
    static constexpr int kTapsShift = 8;
    struct Surface {
        gl::GlProgram program;
        SurfaceUniforms u{};
        SkyUniforms sky;
        GlGround ground;     // the blended ground's variant: its pictures' uniforms
        uint64_t frame = 0;  // the frame whose light and view it was last given
    };
    // What every variant is given once a frame, when it first draws.
    struct FrameLight {
        glm::mat4 viewProjection{1}, shadowMatrix{1};
        glm::vec3 sunLight{0}, skyLight{0}, groundLight{0}, eye{0};
        float shadowTexel = 0, shadowNormalOffset = 0;
        int shadowTaps = 0;
        const CameraView* camera = nullptr;
        const SunView* sun = nullptr;
    };
    bool BuildSurface(uint32_t features, std::string& error);
    /// The variant, built if it is not yet; nullptr (told once) when it cannot be.
    Surface* SurfaceFor(uint32_t features);
    void UseSurface(Surface& surface);
    std::unordered_map<uint32_t, std::unique_ptr<Surface>> surfaces_;
    FrameLight frameLight_;
    uint64_t frameNumber_ = 0;
    gl::GlProgram sky_, depth_, skinnedDepth_, particles_, boxes_;
    int uBoxesViewProjection_ = -1, uBoxesModel_ = -1;
    unsigned boxVao_ = 0, boxVbo_ = 0, boxEbo_ = 0;  // the unit cube the hidden tests stretch
    // An object's hidden test: its query, the frame it was last asked, and the answer.
    struct HiddenTest {
        unsigned query = 0;
        uint64_t asked = 0;
        uint32_t mesh = 0;  // the mesh's serial when asked
        bool hidden = false;
    };
    std::unordered_map<const GameObject*, HiddenTest> hiddenTests_;
    uint64_t hiddenFrame_ = 0;
    // The screen's rows the scene is drawn in, bottom up, [from, to): all but those hidden
    // under banners; on the scene's own picture, the rows stretched onto them (and a few
    // either side).
    struct ShownRows {
        int from = 0, to = 0, pictureFrom = 0, pictureTo = 0;
        bool all = true;
        bool operator==(const ShownRows&) const = default;
    };
    ShownRows ShownRowsFor(int height, int drawnHeight) const;
    void ScissorToShown(bool picture);
    int hiddenTop_ = 0, hiddenBottom_ = 0;
    ShownRows shown_, lastShown_;  // this frame's, and the last frame's for its hidden tests
    int shownWidth_ = 0, shownPictureWidth_ = 0;
    glm::vec3 lastEye_{0}, lastForward_{0};
    float lastZoom_ = 0;
    int hiddenDraws_ = 0;
    GlTextures* textures_ = nullptr;  // the frame's, for the ground's pictures
    int uSkinnedDepthLight_ = -1, uSkinnedDepthModel_ = -1, uSkinnedDepthJoints_ = -1;
    int uParticleViewProjection_ = -1, uParticleHasTexture_ = -1, uParticleEye_ = -1, uParticleFog_ = -1;
    SkyUniforms skySky_, particleSky_;
    unsigned particleVao_ = 0, particleVbo_ = 0, particleEbo_ = 0;
    size_t particleRoom_ = 0;  // sprites the buffers hold
    std::vector<float> particleVertices_;
    int uSkyInverse_ = -1, uSkySun_ = -1, uSkyCorners_ = -1;
    int uDepthLight_ = -1, uDepthModel_ = -1;
    unsigned emptyVao_ = 0;  // the sky's triangle needs no vertices
    unsigned blankNormal_ = 0;  // the textures' normal that bends nothing
    gl::GlShadowMap shadowMap_;
    // Margin of the sun's cover round the view's slice: the camera moves or turns this far
    // before the cover (and the kept map with it) is made again.
    static constexpr float kShadowCoverMargin = 8;
    ShadowCover shadowCover_;
    Vec3 shadowCoverSun_{0};
    int shadowCoverSize_ = 0;
    glm::mat4 shadowLight_{1};
    ShadowCasters shadowCasters_;
    std::vector<size_t> keptCasters_, movingCasters_;  // this frame's, into prepared_
    uint64_t keptHolds_ = 0;   // what the kept map was drawn from (0: nothing yet)
    bool mapIsKept_ = false;   // the map is an unchanged copy of the kept map
    ShadowQuality shadowQuality_ = ShadowQuality::Low;
    bool software_ = false;  // a software renderer: the fewest shadow lookups at low, and HandOff's flushes
    GroundDetail groundDetail_ = GroundDetail::Full;
    GlGroundBake groundBake_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    uint32_t nextMeshSerial_ = 1;
    std::vector<Prepared> prepared_;  // kept frame to frame for its room
    int drawCalls_ = 0;
    int samples_ = 0;
    bool fxaa_ = false;
    gl::GlProgram fxaaProgram_;
    int uFxaaTexel_ = -1;
    gl::GlProgram veilProgram_;
    int uVeilUv0_ = -1, uVeilUv1_ = -1, uVeilColour_ = -1;
    Veil veil_;  // this frame's, until drawn
    void DrawVeil();
    /// One triangle over the bound target with the program in use, `picture` on the base
    /// unit (bypassing the state cache, as Present's passes do); leaves nothing bound.
    void DrawOverTarget(unsigned picture);
    float scale_ = 1;
    Target offscreen_;  // the scene, multisampled and/or scaled
    Target resolved_;   // a multisampled scene resolved at its own size before stretching
    bool presented_ = false;  // the off-screen scene was copied onto the screen once
    bool screenDepth_ = true;        // the screen has a depth buffer to draw the scene straight into
    bool offscreenRefused_ = false;  // this OpenGL could not draw the scene off-screen: it is not asked again
};

}  // namespace gw
