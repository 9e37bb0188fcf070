#include "platform/render/gl/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/ClosedMesh.h"
#include "platform/render/DrawKey.h"
#include "platform/render/MeshLod.h"
#include "platform/render/SkyOutline.h"
#include "platform/render/gl/GlInfo.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlSkinning.h"
#include "platform/render/gl/GlTextures.h"

namespace gw {
namespace {

constexpr int kBaseUnit = 0, kNormalUnit = 1, kRoughUnit = 2, kEmissiveUnit = 3, kShadowUnit = 4;

/// The material of part `part`: its own, else the last one given; the first one set when
/// the mesh is all one part (as renderers with a list of one or more always had it).
const Material* MaterialOf(const MeshDraw& d, size_t part) {
    if (d.mesh->parts.size() > 1 && !d.materials.empty())
        return d.materials[std::min(part, d.materials.size() - 1)].get();
    for (const auto& m : d.materials)
        if (m) return m.get();
    return nullptr;
}

glm::vec3 Linear(const Color& c) {
    const auto one = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return {one(c.r), one(c.g), one(c.b)};
}

struct ShadowSettings {
    int size;
    float distance;  // metres ahead of the camera
    int taps;
};

ShadowSettings SettingsFor(ShadowQuality q, bool software) {
    switch (q) {
        case ShadowQuality::High: return {2048, 80, 9};
        // On a software renderer every lookup costs: low takes one (a blend of 2 x 2 texels).
        case ShadowQuality::Low: return {1024, 40, software ? 1 : 4};
        case ShadowQuality::Off: break;
    }
    return {0, 0, 0};
}

/// Points the bound vertex array's attributes 0, 1, ... at runs of `sizes` floats, one
/// after the other in each vertex of the bound buffer.
void FloatAttributes(std::initializer_list<int> sizes) {
    int stride = 0;
    for (int n : sizes) stride += n;
    int offset = 0;
    GLuint index = 0;
    for (int n : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, n, GL_FLOAT, GL_FALSE, GLsizei(stride * sizeof(float)),
                              reinterpret_cast<void*>(size_t(offset) * sizeof(float)));
        offset += n;
    }
}

std::string WithCommon(const char* body, const char* defines = "") {
    return std::string("#version 330 core\n") + defines + gl::shaders::kCommon + body;
}

}  // namespace

GlSceneRenderer::SkyUniforms GlSceneRenderer::SkyUniforms::Of(const gl::GlProgram& p) {
    return {p.Uniform("uHorizon"), p.Uniform("uZenith"), p.Uniform("uSunDir"), p.Uniform("uSkyOn")};
}

void GlSceneRenderer::SkyUniforms::Set(const SunView& sun, const CameraView& camera) const {
    // With a sun, its haze; without, the camera's flat background is the haze too.
    const Color h = sun.inScene ? sun.horizonColor : camera.background;
    glUniform3f(horizon, h.r, h.g, h.b);
    glUniform3f(zenith, sun.skyColor.r, sun.skyColor.g, sun.skyColor.b);
    glUniform3f(sunDir, sun.towardsSun.x, sun.towardsSun.y, sun.towardsSun.z);
    glUniform1i(skyOn, sun.inScene);
}

bool GlSceneRenderer::Init(std::string& error) {
    using namespace gl::shaders;
    software_ = gl::IsSoftwareRenderer();
    // A screen without depth (as the window host opens it) gets the scene drawn off-screen
    // at every size and setting.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    screenDepth_ = glGetError() == GL_NO_ERROR && depthBits > 0;
    // The plainest solid and cut-out surfaces now, so that a shader this OpenGL refuses is
    // found at once; the other variants as materials first ask for them.
    if (!BuildSurface(0, error) || !BuildSurface(kCutOut, error) ||
        !skinnedDepth_.Build("skinned shadow", gl::skinning::Variant(kDepthVertex), kDepthFragment, error) ||
        !sky_.Build("sky", kSkyVertex, WithCommon(kSkyFragment), error) ||
        !boxes_.Build("hidden test", kDepthVertex, kDepthFragment, error) ||
        !depth_.Build("shadow", kDepthVertex, kDepthFragment, error) ||
        !particles_.Build("particle", kParticleVertex, WithCommon(kParticleFragment), error) ||
        !fxaaProgram_.Build("edge smoothing", kOverTargetVertex, kFxaaFragment, error) ||
        !veilProgram_.Build("veil", kOverTargetVertex, kVeilFragment, error))
        return false;
    uVeilUv0_ = veilProgram_.Uniform("uUv0");
    uVeilUv1_ = veilProgram_.Uniform("uUv1");
    uVeilColour_ = veilProgram_.Uniform("uColour");
    glUseProgram(veilProgram_.id());
    glUniform1i(veilProgram_.Uniform("uPicture"), kBaseUnit);
    uFxaaTexel_ = fxaaProgram_.Uniform("uTexel");
    glUseProgram(fxaaProgram_.id());
    glUniform1i(fxaaProgram_.Uniform("uScene"), kBaseUnit);
    uParticleViewProjection_ = particles_.Uniform("uViewProjection");
    uParticleHasTexture_ = particles_.Uniform("uHasTexture");
    uParticleEye_ = particles_.Uniform("uEye");
    uParticleFog_ = particles_.Uniform("uFog");
    particleSky_ = SkyUniforms::Of(particles_);
    skySky_ = SkyUniforms::Of(sky_);
    glUseProgram(particles_.id());
    glUniform1i(particles_.Uniform("uTexture"), kBaseUnit);
    uSkyInverse_ = sky_.Uniform("uInverseViewProjection");
    uSkyCorners_ = sky_.Uniform("uCorners");
    uSkySun_ = sky_.Uniform("uSunShown");
    uBoxesViewProjection_ = boxes_.Uniform("uLightViewProjection");
    uBoxesModel_ = boxes_.Uniform("uModel");
    uDepthLight_ = depth_.Uniform("uLightViewProjection");
    uDepthModel_ = depth_.Uniform("uModel");
    uSkinnedDepthLight_ = skinnedDepth_.Uniform("uLightViewProjection");
    uSkinnedDepthModel_ = skinnedDepth_.Uniform("uModel");
    uSkinnedDepthJoints_ = skinnedDepth_.Uniform("uJoints");
    glUseProgram(0);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

bool GlSceneRenderer::BuildSurface(uint32_t features, std::string& error) {
    std::string defines = "#define SHADOW_TAPS " + std::to_string(features >> kTapsShift) + "\n";
    const std::pair<uint32_t, const char*> named[] = {{kCutOut, "CUT_OUT"},
                                                      {kBaseTex, "BASE_TEX"},
                                                      {kNormalMap, "NORMAL_MAP"},
                                                      {kRoughMap, "ROUGH_MAP"},
                                                      {kEmissiveMap, "EMISSIVE_MAP"},
                                                      {kMatte, "MATTE"}};
    for (const auto& [bit, name] : named)
        if (features & bit) defines += std::string("#define ") + name + "\n";
    auto v = std::make_unique<Surface>();
    const bool skinned = features & kSkinned, ground = features & kGround;
    const std::string vertex = skinned ? gl::skinning::Variant(gl::shaders::kSurfaceVertex) : gl::shaders::kSurfaceVertex;
    if (ground) defines += GlGround::kDefine;
    const std::string fragment = ground ? std::string(GlGround::kSource) + gl::shaders::kSurfaceFragment
                                        : std::string(gl::shaders::kSurfaceFragment);
    if (!v->program.Build(skinned ? "skinned scene" : ground ? "ground" : "scene", vertex,
                          WithCommon(fragment.c_str(), defines.c_str()), error))
        return false;
    if (ground) v->ground.Init(v->program);
    const gl::GlProgram& s = v->program;
    v->u = {s.Uniform("uViewProjection"), s.Uniform("uModel"),        s.Uniform("uNormalMatrix"),
            s.Uniform("uUvTransform"),    s.Uniform("uShadowMatrix"), s.Uniform("uShadowNormalOffset"),
            s.Uniform("uBaseColor"),      s.Uniform("uEmissive"),     s.Uniform("uMetallic"),
            s.Uniform("uRoughness"),      s.Uniform("uNormalScale"),  s.Uniform("uRoughChannels"),
            s.Uniform("uAlphaMode"),      s.Uniform("uAlphaCutoff"),  s.Uniform("uUnlit"),
            s.Uniform("uSunLight"),       s.Uniform("uSkyLight"),     s.Uniform("uGroundLight"),
            s.Uniform("uEye"),            s.Uniform("uFog"),          s.Uniform("uExposure"),
            s.Uniform("uShadowTexel"),    s.Uniform("uJoints")};
    v->sky = SkyUniforms::Of(s);
    state_.UseProgram(s.id());
    glUniform1i(s.Uniform("uBaseTex"), kBaseUnit);
    glUniform1i(s.Uniform("uNormalTex"), kNormalUnit);
    glUniform1i(s.Uniform("uRoughTex"), kRoughUnit);
    glUniform1i(s.Uniform("uEmissiveTex"), kEmissiveUnit);
    glUniform1i(s.Uniform("uShadowMap"), kShadowUnit);
    surfaces_[features] = std::move(v);
    return true;
}

GlSceneRenderer::Surface* GlSceneRenderer::SurfaceFor(uint32_t features) {
    if (auto it = surfaces_.find(features); it != surfaces_.end()) return it->second.get();
    std::string error;
    if (BuildSurface(features, error)) return surfaces_[features].get();
    // Not drawn, and said once: the same source builds the plain variants, so this is a
    // fault of this OpenGL with one of the material's pictures.
    Log::Error(error);
    surfaces_[features] = nullptr;
    return nullptr;
}

void GlSceneRenderer::UseSurface(Surface& surface) {
    state_.UseProgram(surface.program.id());
    if (surface.frame == frameNumber_) return;
    // The frame's light, view and shadow, the first time this frame the variant draws.
    surface.frame = frameNumber_;
    const SurfaceUniforms& u = surface.u;
    const FrameLight& f = frameLight_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, &f.shadowMatrix[0][0]);
    glUniform3f(u.sunLight, f.sunLight.r, f.sunLight.g, f.sunLight.b);
    glUniform3f(u.skyLight, f.skyLight.r, f.skyLight.g, f.skyLight.b);
    glUniform3f(u.groundLight, f.groundLight.r, f.groundLight.g, f.groundLight.b);
    glUniform3f(u.eye, f.eye.x, f.eye.y, f.eye.z);
    glUniform2f(u.fog, f.camera->fogStart, f.camera->fogEnd);
    glUniform1f(u.exposure, f.camera->exposure);
    glUniform1f(u.shadowTexel, f.shadowTexel);
    glUniform1f(u.shadowNormalOffset, f.shadowNormalOffset);
    surface.sky.Set(*f.sun, *f.camera);
}

GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [key, m] : meshes_) Release(m);
    ReleaseOffscreen();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (boxVao_) {
        glDeleteBuffers(1, &boxVbo_);
        glDeleteBuffers(1, &boxEbo_);
        glDeleteVertexArrays(1, &boxVao_);
    }
    for (auto& [object, t] : hiddenTests_) glDeleteQueries(1, &t.query);
    if (particleVao_) {
        glDeleteBuffers(1, &particleVbo_);
        glDeleteBuffers(1, &particleEbo_);
        glDeleteVertexArrays(1, &particleVao_);
    }
}

AntiAliasing GlSceneRenderer::SetAntiAliasing(AntiAliasing aa) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::clamp(SamplesOf(aa), 0, int(most));
    if (samples_ <= 1) samples_ = 0;
    fxaa_ = aa == AntiAliasing::Fxaa;
    ReleaseOffscreen();
    presented_ = false;
    return fxaa_ ? AntiAliasing::Fxaa : MultisamplingOf(samples_);
}

float GlSceneRenderer::SetScale(float scale) {
    scale_ = std::clamp(scale, kMinScale, 1.0f);
    ReleaseOffscreen();
    presented_ = false;
    return scale_;
}

void GlSceneRenderer::Release(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color && t.texture) glDeleteTextures(1, &t.color);
    else if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void GlSceneRenderer::ReleaseOffscreen() {
    Release(offscreen_);
    Release(resolved_);
}

bool GlSceneRenderer::Make(Target& t, int samples, bool depth, bool texture, int width, int height) {
    if (t.framebuffer && t.width == width && t.height == height && t.texture == texture) return true;
    Release(t);
    glGenFramebuffers(1, &t.framebuffer);
    t.texture = texture;
    if (texture) {
        // Read with linear filtering by the pass that puts it on the screen.
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    }
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    if (texture) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    else glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.width = width;
    t.height = height;
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Release(t);
    return complete;
}

bool GlSceneRenderer::BindOffscreen(int width, int height) {
    if (!Make(offscreen_, fxaa_ ? 0 : samples_, true, fxaa_, width, height)) {
        // This OpenGL cannot draw off-screen at this size: straight onto the screen, with
        // plain edges and at the screen's resolution, from now on.
        Log::Info(screenDepth_
                      ? "The scene cannot be drawn off-screen here; it is drawn at the screen's resolution without edge smoothing"
                      : "The scene cannot be drawn off-screen here; it is drawn onto a screen without depth, and may show far "
                        "faces through near ones");
        offscreenRefused_ = true;
        ReleaseOffscreen();
        samples_ = 0;
        fxaa_ = false;
        scale_ = 1;
        return false;
    }
    state_.BindFramebuffer(offscreen_.framebuffer);
    return true;
}

GlSceneRenderer::ShownRows GlSceneRenderer::ShownRowsFor(int height, int drawnHeight) const {
    ShownRows r;
    r.from = std::clamp(hiddenBottom_, 0, height);
    r.to = std::clamp(height - hiddenTop_, r.from, height);
    r.all = r.from == 0 && r.to == height;
    // A few rows more either side of the picture's: the stretch's filtering and the edge
    // smoothing read beyond the rows they write.
    constexpr int kMargin = 4;
    const float perRow = float(drawnHeight) / float(std::max(height, 1));
    r.pictureFrom = std::max(0, int(std::floor(float(r.from) * perRow)) - kMargin);
    r.pictureTo = std::clamp(int(std::ceil(float(r.to) * perRow)) + kMargin, r.pictureFrom, drawnHeight);
    return r;
}

void GlSceneRenderer::ScissorToShown(bool picture) {
    if (shown_.all) return;
    state_.Set(gl::GlState::kScissor, true);
    if (picture) glScissor(0, shown_.pictureFrom, shownPictureWidth_, shown_.pictureTo - shown_.pictureFrom);
    else glScissor(0, shown_.from, shownWidth_, shown_.to - shown_.from);
}

void GlSceneRenderer::Present(int width, int height) {
    const int w = offscreen_.width, h = offscreen_.height;
    const bool scaled = w != width || h != height;
    if (!presented_) while (glGetError() != GL_NO_ERROR) {}
    unsigned from = offscreen_.framebuffer;
    if (fxaa_) {
        // Smoothed at its own size, then stretched onto the screen; or, when this OpenGL
        // cannot give it a second picture, smoothed and stretched in one pass (four times
        // the texture reads of a copy, over every pixel of the screen).
        const bool apart = scaled && Make(resolved_, 0, false, false, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, apart ? resolved_.framebuffer : 0);
        glViewport(0, 0, apart ? w : width, apart ? h : height);
        ScissorToShown(apart);
        glUseProgram(fxaaProgram_.id());
        glUniform2f(uFxaaTexel_, 1.0f / float(w), 1.0f / float(h));
        DrawOverTarget(offscreen_.color);
        DrawVeil();  // over the smoothed picture, or the screen
        if (!apart) {
            presented_ = true;
            return;
        }
        from = resolved_.framebuffer;
    } else if (samples_ > 0 && scaled && Make(resolved_, 0, false, false, w, h)) {
        // A multisampled picture is resolved only at its own size: into a plain one first.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
        ScissorToShown(true);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glViewport(0, 0, w, h);
        DrawVeil();
        from = resolved_.framebuffer;
    } else if (samples_ == 0) {
        glViewport(0, 0, w, h);  // the picture's, bound since the scene
        DrawVeil();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    ScissorToShown(false);  // the blit keeps to the scissor too
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    if (veil_.texture) {  // a multisampled picture at the screen's size: over the screen
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        DrawVeil();
    }
    // An older OpenGL may refuse to resolve or stretch into a screen of another pixel
    // format: the scene straight onto the screen from the next frame on, then.
    if (!presented_ && glGetError() != GL_NO_ERROR) {
        Log::Info("The scene cannot be copied onto this screen; it is drawn at the screen's resolution without multisampling");
        ReleaseOffscreen();
        samples_ = 0;
        scale_ = 1;
    }
    presented_ = true;
}

void GlSceneRenderer::Release(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
}

const GlSceneRenderer::GpuMesh& GlSceneRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& m = meshes_[mesh.get()];
    if (m.vao && m.mesh.lock() == mesh) return m;
    if (m.vao) Release(m);
    m = GpuMesh{};
    m.mesh = mesh;
    m.serial = nextMeshSerial_++;
    m.skinned = mesh->skinned() && mesh->joints.size() == mesh->positions.size() &&
                mesh->weights.size() == mesh->positions.size();
    m.closed = IsClosed(*mesh);
    std::tie(m.boundsMin, m.boundsMax) = BoundsOf(mesh->positions);
    if (mesh->parts.size() > 1)
        for (const Mesh::Part& part : mesh->parts) {
            std::pair<Vec3, Vec3> bounds{m.boundsMax, m.boundsMin};  // empty until a corner is in
            for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount && i < mesh->indices.size(); ++i)
                if (const uint32_t v = mesh->indices[i]; v < mesh->positions.size()) {
                    bounds.first = glm::min(bounds.first, mesh->positions[v]);
                    bounds.second = glm::max(bounds.second, mesh->positions[v]);
                }
            m.partBounds.push_back(glm::all(glm::lessThanEqual(bounds.first, bounds.second)) ? bounds
                                                                                              : std::pair{m.boundsMin, m.boundsMax});
        }
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * (m.skinned ? 16 : 8));
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0, 0);
        const Vec3& p = mesh->positions[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (!m.skinned) continue;
        const glm::u16vec4 j = mesh->joints[i];
        const Vec4 w = mesh->weights[i];
        vertices.insert(vertices.end(), {float(j.x), float(j.y), float(j.z), float(j.w), w.x, w.y, w.z, w.w});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    state_.BindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    // The coarse copy for when it is drawn small goes after its own triangles, if it saves
    // enough of them. A bent mesh keeps its own: its joints may carry it anywhere.
    MeshLod lod;
    if (!m.skinned && mesh->indices.size() >= size_t(kLodMinIndices)) {
        lod = SimplifyByClusters(*mesh, kLodCells);
        if (lod.indices.empty() || lod.indices.size() * 10 > mesh->indices.size() * 7) lod = MeshLod{};
    }
    const size_t all = mesh->indices.size() + lod.indices.size();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all * sizeof(uint32_t)), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data());
    if (!lod.indices.empty()) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)),
                        GLsizeiptr(lod.indices.size() * sizeof(uint32_t)), lod.indices.data());
        for (Mesh::Part part : lod.parts) {
            part.firstIndex += uint32_t(mesh->indices.size());
            m.lodParts.push_back(part);
        }
    }
    if (m.skinned) FloatAttributes({3, 3, 2, 4, 4});  // position, normal, UV, joints, weights
    else FloatAttributes({3, 3, 2});
    m.indexCount = int(mesh->indices.size());
    return m;
}

void GlSceneRenderer::Prepare(const RenderFrame& frame, const glm::vec3& eye, float nearClip, float pixelsAtOneMetre,
                              const Frustum& view, GlTextures& textures) {
    using Space = GlTextures::Space;
    prepared_.clear();
    const bool bake = groundDetail_ == GroundDetail::Baked;
    if (bake) {
        // Every piece of a baked ground, seen or not, so that its picture holds all its surfaces.
        groundBake_.Begin();
        for (const MeshDraw& d : frame.meshes)
            for (size_t part = 0; part < std::max<size_t>(1, d.mesh ? d.mesh->parts.size() : 0); ++part)
                if (const Material* m = MaterialOf(d, part); GlGroundBake::Bakes(m)) groundBake_.Gather(*m);
        groundBake_.BakeGathered(textures, state_);
    }
    for (const MeshDraw& d : frame.meshes) {
        if (!d.mesh || d.mesh->indices.empty()) continue;
        const GpuMesh& gpu = MeshFor(d.mesh);
        // A skinned mesh's joints may carry it past the box round its resting pose.
        const WorldBox box = WorldBoxOf(d.model, gpu.boundsMin, gpu.boundsMax);
        const bool anywhere = gpu.skinned && !d.joints.empty();
        const bool seen = anywhere || view.Sees(box);
        const size_t parts = std::max<size_t>(1, d.mesh->parts.size());
        // Its box's size on the picture, in pixels across.
        const glm::vec3 middle = (box.min + box.max) * 0.5f;
        const float across = glm::length(box.max - box.min), away = glm::distance(middle, eye);
        const bool small = away > across && across / away * pixelsAtOneMetre < kLodPixels;
        // A closed mesh drawn solid all over shows only the faces turned towards the eye;
        // a part left out or seen through would let its far faces show.
        const size_t firstOfDraw = prepared_.size();
        bool cullable = gpu.closed;
        for (size_t part = 0; part < parts; ++part) {
            Prepared p;
            p.draw = &d;
            p.mesh = &gpu;
            // A part with its own box (a piece of the ground, say) is seen and ordered by it.
            p.box = part < gpu.partBounds.size() ? WorldBoxOf(d.model, gpu.partBounds[part].first, gpu.partBounds[part].second)
                                                 : box;
            p.anywhere = anywhere;
            p.seen = seen && (part >= gpu.partBounds.size() || view.Sees(p.box));
            // How far the eye is from the nearest point of the box: the ground goes near to far.
            const float nearest = glm::distance(glm::clamp(eye, p.box.min, p.box.max), eye);
            if (part < d.mesh->parts.size()) {
                p.firstIndex = d.mesh->parts[part].firstIndex;
                p.indexCount = int(d.mesh->parts[part].indexCount);
            } else {
                p.indexCount = gpu.indexCount;
            }
            p.part = uint32_t(part);
            p.wholeFirst = p.firstIndex;
            p.wholeCount = p.indexCount;
            p.material = MaterialOf(d, part);
            p.across = across;
            if (part < gpu.lodParts.size() && !GlGround::Draws(p.material)) {
                p.coarseFirst = gpu.lodParts[part].firstIndex;
                p.coarseCount = int(gpu.lodParts[part].indexCount);
            }
            // Drawn small: its coarse copy.
            if (small && p.coarseCount > 0) {
                p.firstIndex = p.coarseFirst;
                p.indexCount = p.coarseCount;
            }
            p.color = p.material ? d.color * p.material->color : d.color;
            if (p.color.a <= 0.0f || p.indexCount <= 0) {
                cullable = false;
                continue;
            }
            const Material* m = p.material;
            const auto texture = [&](const char* slot, Space space) {
                return m ? textures.Get(m->GetTexture(slot).Lock(), GlTextures::Edges::Repeat, nullptr, space) : textures.Blank(space);
            };
            if (bake && GlGroundBake::Bakes(m) && (p.base = groundBake_.Picture(*m))) {
                p.bakedGround = p.ground = true;
                p.features = kBaseTex | kMatte;
                p.rough = textures.Blank(Space::AsStored);
                p.emissive = textures.Blank(Space::Srgb);
                p.key = GroundKey(p.box.max.y, nearest);
                cullable = false;
                prepared_.push_back(p);
                continue;
            }
            p.base = texture(Material::kMainTex, Space::Srgb);
            if (p.base != textures.Blank(Space::Srgb)) p.features |= kBaseTex;
            p.emissive = texture(Material::kEmissionMap, Space::Srgb);
            if (m && m->GetTexture(Material::kEmissionMap) && glm::vec3(m->emissive) != glm::vec3(0))
                p.features |= kEmissiveMap;
            p.normal = m && m->GetTexture(Material::kNormalMap) ? texture(Material::kNormalMap, Space::AsStored) : 0;
            if (p.normal) p.features |= kNormalMap;
            if (m && m->GetTexture(Material::kMetallicRoughnessMap)) {
                p.rough = texture(Material::kMetallicRoughnessMap, Space::AsStored);
                p.roughChannels = 1;
            } else if (m && m->GetTexture(Material::kRoughnessMap)) {
                p.rough = texture(Material::kRoughnessMap, Space::AsStored);
                p.roughChannels = 2;
            } else {
                p.rough = textures.Blank(Space::AsStored);
            }
            if (p.roughChannels) p.features |= kRoughMap;
            const float distance = glm::distance(glm::vec3(d.model[3]), eye);
            const AlphaMode mode = m ? m->alphaMode : AlphaMode::Opaque;
            if (mode == AlphaMode::Blend || p.color.a < 1.0f) p.key = SeeThroughKey(distance);
            else if (mode == AlphaMode::Opaque && GlGround::Draws(m)) p.key = GroundKey(p.box.max.y, nearest), p.ground = true;
            else p.key = DrawKey(mode == AlphaMode::Mask ? DrawPass::CutOut : DrawPass::Solid, p.base, p.mesh->serial, distance);
            p.testHidden = !p.ground && !anywhere && PassOf(p.key) != DrawPass::SeeThrough && gpu.indexCount >= kHiddenTestIndices &&
                           nearest > 2 * nearClip + 0.25f;
            if (PassOf(p.key) != DrawPass::Solid) p.features |= kCutOut;
            cullable = cullable && PassOf(p.key) == DrawPass::Solid && !p.ground;
            prepared_.push_back(p);
        }
        if (cullable) {
            const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
            for (size_t k = firstOfDraw; k < prepared_.size(); ++k) {
                prepared_[k].cull = true;
                prepared_[k].mirrored = mirrored;
            }
        }
    }
    // Equal keys keep scene order, so a ground drawn before the far ground under it hides
    // most of it from the shading (a software renderer pays for every covered pixel).
    std::stable_sort(prepared_.begin(), prepared_.end(), [](const Prepared& a, const Prepared& b) { return a.key < b.key; });
}

void GlSceneRenderer::HandOff() {
    if (software_) glFlush();
}

glm::mat4 GlSceneRenderer::ShadowCoverFor(const glm::mat4& view, const glm::mat4& projection, float distance,
                                          const Vec3& towardsSun, int size) {
    const ShadowCover needed = ShadowCover::Needed(view, projection, distance);
    if (!shadowCover_.Holds(needed) || towardsSun != shadowCoverSun_ || size != shadowCoverSize_) {
        shadowCover_ = ShadowCover::Around(needed, kShadowCoverMargin);
        shadowCoverSun_ = towardsSun;
        shadowCoverSize_ = size;
        shadowLight_ = gl::GlShadowMap::Fit(shadowCover_, towardsSun, size);
    }
    return shadowLight_;
}

void GlSceneRenderer::DrawCaster(const Prepared& p) {
    if (Skinned(p)) {
        state_.UseProgram(skinnedDepth_.id());
        glUniformMatrix4fv(uSkinnedDepthJoints_, GLsizei(p.draw->joints.size()), GL_FALSE, &p.draw->joints[0][0][0]);
        glUniformMatrix4fv(uSkinnedDepthModel_, 1, GL_FALSE, &p.draw->model[0][0]);
    } else {
        state_.UseProgram(depth_.id());
        glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, &p.draw->model[0][0]);
    }
    Cull(p);
    state_.BindVertexArray(p.mesh->vao);
    glDrawElements(GL_TRIANGLES, p.casterCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(p.casterFirst) * sizeof(uint32_t)));
    ++drawCalls_;
}

void GlSceneRenderer::DrawShadowMap(const glm::mat4& lightViewProjection) {
    const auto bits = [](const glm::mat4& m) {
        uint64_t h = 0;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) h = HashInto(h, std::bit_cast<uint32_t>(m[c][r]));
        return h;
    };
    // What the kept map would hold this frame: the cover, and the casters in it that keep
    // still, each drawn as its size in the map says (not as the camera's distance does,
    // which moves).
    uint64_t holds = HashInto(HashInto(bits(lightViewProjection), shadowMap_.made()), uint64_t(shadowMap_.size()));
    const Frustum cover(lightViewProjection);
    // A caster small in the map casts its coarse copy: the map's texels, not the camera's
    // distance, say how much of its shape shows in its shadow, so the choice stays put.
    const float texelsPerMetre =
        glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0])) * 0.5f *
        float(shadowMap_.size());
    keptCasters_.clear();
    movingCasters_.clear();
    for (size_t k = 0; k < prepared_.size(); ++k) {
        Prepared& p = prepared_[k];
        if (!p.draw->castShadows || PassOf(p.key) == DrawPass::SeeThrough) continue;
        const bool coarse = p.coarseCount > 0 && p.across * texelsPerMetre < kLodPixels;
        p.casterFirst = coarse ? p.coarseFirst : p.wholeFirst;
        p.casterCount = coarse ? p.coarseCount : p.wholeCount;
        const uint64_t shape = HashInto(HashInto(p.mesh->serial, p.casterFirst), uint64_t(p.casterCount));
        const bool still = p.draw->object && shadowCasters_.Settled(p.draw->object, p.part, shape, p.draw->model, p.anywhere);
        if (!p.anywhere && !cover.Sees(p.box)) continue;
        if (!still) {
            // Drawn afresh each frame, it may as well cast what the camera draws of it.
            if (p.coarseCount > 0 && p.firstIndex == p.coarseFirst) p.casterFirst = p.coarseFirst, p.casterCount = p.coarseCount;
            movingCasters_.push_back(k);
            continue;
        }
        keptCasters_.push_back(k);
        holds = HashInto(HashInto(HashInto(holds, shape), bits(p.draw->model)), uint64_t(p.cull) << 1 | uint64_t(p.mirrored));
    }
    shadowCasters_.EndFrame();
    holds = std::max<uint64_t>(holds, 1);

    state_.DepthMask(true);
    state_.UseProgram(skinnedDepth_.id());
    glUniformMatrix4fv(uSkinnedDepthLight_, 1, GL_FALSE, &lightViewProjection[0][0]);
    state_.UseProgram(depth_.id());
    glUniformMatrix4fv(uDepthLight_, 1, GL_FALSE, &lightViewProjection[0][0]);
    state_.Set(gl::GlState::kPolygonOffset, true);
    glPolygonOffset(1.5f, 2.0f);
    const bool redraw = holds != keptHolds_;
    if (redraw) {
        state_.BindFramebuffer(shadowMap_.keptFramebuffer());
        state_.Viewport(0, 0, shadowMap_.size(), shadowMap_.size());
        glClear(GL_DEPTH_BUFFER_BIT);
        for (size_t k : keptCasters_) DrawCaster(prepared_[k]);
        keptHolds_ = holds;
    }
    state_.BindFramebuffer(shadowMap_.framebuffer());
    state_.Viewport(0, 0, shadowMap_.size(), shadowMap_.size());
    // Unchanged since last frame when nothing moved then or now.
    if (redraw || !mapIsKept_ || !movingCasters_.empty()) shadowMap_.CopyKept();
    for (size_t k : movingCasters_) DrawCaster(prepared_[k]);
    mapIsKept_ = movingCasters_.empty();
    state_.Set(gl::GlState::kCullFace, false);
    state_.Set(gl::GlState::kPolygonOffset, false);
}

void GlSceneRenderer::LeaveOutHidden(const glm::mat4& view, const glm::mat4& projection) {
    ++hiddenFrame_;
    // The answers to last frame's tests; the swap between has waited for them.
    for (auto it = hiddenTests_.begin(); it != hiddenTests_.end();) {
        HiddenTest& t = it->second;
        if (t.asked + 1 == hiddenFrame_) {
            GLuint any = 1;
            glGetQueryObjectuiv(t.query, GL_QUERY_RESULT, &any);
            t.hidden = any == 0;
        } else {
            t.hidden = false;
        }
        if (t.asked + 120 < hiddenFrame_) {  // out of sight a while: let it go
            glDeleteQueries(1, &t.query);
            it = hiddenTests_.erase(it);
        } else {
            ++it;
        }
    }
    // Last frame's answers hold for this one only if the view has barely moved since.
    const glm::mat4 toWorld = glm::inverse(view);
    const glm::vec3 eye(toWorld[3]), forward(toWorld[2]);
    // (What a banner hid may show once it is gone.)
    const bool steady = glm::distance(eye, lastEye_) < 1.5f && glm::dot(forward, lastForward_) > 0.985f &&
                        std::abs(projection[1][1] - lastZoom_) < 0.05f * std::abs(lastZoom_) && shown_ == lastShown_;
    lastShown_ = shown_;
    lastEye_ = eye;
    lastForward_ = forward;
    lastZoom_ = projection[1][1];
    if (!steady) return;
    for (Prepared& p : prepared_) {
        if (!p.seen || !p.testHidden) continue;
        const auto it = hiddenTests_.find(p.draw->object);
        if (it != hiddenTests_.end() && it->second.hidden && it->second.mesh == p.mesh->serial) {
            p.seen = false;
            p.leftOut = true;
            ++hiddenDraws_;
        }
    }
}

void GlSceneRenderer::TestHidden(const glm::mat4& viewProjection) {
    if (!boxVao_) {
        // A cube from (0, 0, 0) to (1, 1, 1), stretched over each box.
        const float corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
        const uint8_t faces[] = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        glGenVertexArrays(1, &boxVao_);
        glGenBuffers(1, &boxVbo_);
        glGenBuffers(1, &boxEbo_);
        state_.BindVertexArray(boxVao_);
        glBindBuffer(GL_ARRAY_BUFFER, boxVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof faces, faces, GL_STATIC_DRAW);
        FloatAttributes({3});
    }
    bool any = false;
    for (const Prepared& p : prepared_) {
        // In view, worth it and not asked yet this frame (its parts share its box).
        if (!p.testHidden || !p.draw->object || !(p.seen || p.leftOut)) continue;
        HiddenTest& t = hiddenTests_[p.draw->object];
        if (t.asked == hiddenFrame_) continue;
        if (!any) {
            state_.UseProgram(boxes_.id());
            glUniformMatrix4fv(uBoxesViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
            state_.BindVertexArray(boxVao_);
            state_.DepthMask(false);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            any = true;
        }
        if (!t.query) glGenQueries(1, &t.query);
        t.asked = hiddenFrame_;
        t.mesh = p.mesh->serial;
        // A little larger than the box, so that a face lying on the ground is not lost in
        // the ground's depth, and an object coming into sight shows its box first.
        const WorldBox box = WorldBoxOf(p.draw->model, p.mesh->boundsMin, p.mesh->boundsMax);  // all its parts
        const glm::vec3 grow = (box.max - box.min) * 0.02f + 0.05f;
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), box.min - grow), box.max - box.min + 2.0f * grow);
        glUniformMatrix4fv(uBoxesModel_, 1, GL_FALSE, &model[0][0]);
        glBeginQuery(GL_ANY_SAMPLES_PASSED, t.query);
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, nullptr);
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        ++drawCalls_;
    }
    if (!any) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    state_.DepthMask(true);
}

bool GlSceneRenderer::Skinned(const Prepared& p) {
    const size_t joints = p.draw->joints.size();
    return p.mesh->skinned && joints > 0 && joints <= size_t(gl::skinning::kMaxJoints);
}

void GlSceneRenderer::Cull(const Prepared& p) {
    state_.Set(gl::GlState::kCullFace, p.cull);
    if (p.cull) state_.FrontFace(p.mirrored != kFrontClockwise);
}

void GlSceneRenderer::DrawSurface(const Prepared& p) {
    const DrawPass pass = PassOf(p.key);
    const bool skinned = Skinned(p);
    // The blended ground reads its own pictures: it is its own variant, with a normal map.
    const bool ground = pass == DrawPass::Solid && GlGround::Draws(p.material) && !p.bakedGround;
    const uint32_t features = ground ? (kGround | kNormalMap) : p.features | (skinned ? kSkinned : 0u);
    Surface* surface = SurfaceFor(features | uint32_t(frameLight_.shadowTaps) << kTapsShift);
    if (!surface) return;
    UseSurface(*surface);
    const SurfaceUniforms& u = surface->u;
    const MeshDraw& d = *p.draw;
    if (skinned) glUniformMatrix4fv(u.joints, GLsizei(d.joints.size()), GL_FALSE, &d.joints[0][0][0]);
    const Material* m = p.material;
    Vec2 tiling(1, 1), offset(0, 0);
    if (m && !p.bakedGround) {  // a baked picture spans the mesh's UVs once
        tiling = m->GetTextureScale(Material::kMainTex);
        offset = m->GetTextureOffset(Material::kMainTex);
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const glm::vec3 base = Linear(p.color);
    glUniform4f(u.baseColor, base.r, base.g, base.b, p.color.a);
    glUniform4f(u.uvTransform, tiling.x, tiling.y, offset.x, offset.y);
    const glm::vec3 glow = m ? Linear(m->emissive) : glm::vec3(0);
    glUniform3f(u.emissive, glow.r, glow.g, glow.b);
    glUniform1f(u.metallic, m ? m->metallic : 0.0f);
    glUniform1f(u.roughness, m ? m->roughness : 1.0f);
    glUniform1f(u.normalScale, m ? m->normalScale : 1.0f);
    glUniform1i(u.roughChannels, p.roughChannels);
    glUniform1i(u.alphaMode, pass == DrawPass::CutOut ? 1 : pass == DrawPass::SeeThrough ? 2 : 0);
    glUniform1f(u.alphaCutoff, m ? m->alphaCutoff : 0.5f);
    glUniform1i(u.unlit, m && m->shader == "Unlit");
    state_.BindTexture(kBaseUnit, p.base);
    state_.BindTexture(kNormalUnit, p.normal ? p.normal : blankNormal_);
    state_.BindTexture(kRoughUnit, p.rough);
    state_.BindTexture(kEmissiveUnit, p.emissive);
    if (ground) surface->ground.Bind(*m, *textures_, state_);
    Cull(p);
    state_.BindVertexArray(p.mesh->vao);
    glDrawElements(GL_TRIANGLES, p.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(p.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
}

void GlSceneRenderer::DrawParticles(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection,
                                    const glm::vec3& eye, GlTextures& textures) {
    size_t sprites = 0;
    for (const ParticleDraw& d : frame.particles) sprites += d.sprites.size();
    if (sprites == 0) return;
    if (!particleVao_) {
        glGenVertexArrays(1, &particleVao_);
        glGenBuffers(1, &particleVbo_);
        glGenBuffers(1, &particleEbo_);
        state_.BindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        FloatAttributes({3, 2, 4});  // corner, place on the sprite, colour
    }
    state_.BindVertexArray(particleVao_);
    if (sprites > particleRoom_) {
        particleRoom_ = std::max(sprites, particleRoom_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(particleRoom_ * 6);
        for (uint32_t i = 0; i < particleRoom_; ++i)
            indices.insert(indices.end(), {i * 4, i * 4 + 1, i * 4 + 2, i * 4, i * 4 + 2, i * 4 + 3});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleRoom_ * 4 * 9 * sizeof(float)), nullptr, GL_STREAM_DRAW);
    }
    // Corners face the camera: its right and up in the world.
    const glm::vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    const glm::vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    particleVertices_.clear();
    for (const ParticleDraw& d : frame.particles)
        for (const ParticleSprite& s : d.sprites) {
            const glm::vec3 r = right * (s.size * 0.5f), u = up * (s.size * 0.5f);
            const glm::vec3 corners[4] = {s.position - r - u, s.position + r - u, s.position + r + u, s.position - r + u};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                particleVertices_.insert(particleVertices_.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1],
                                                                   s.color.r, s.color.g, s.color.b, s.color.a});
        }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(particleVertices_.size() * sizeof(float)), particleVertices_.data());

    const SunView& sun = frame.sun;
    state_.UseProgram(particles_.id());
    glUniformMatrix4fv(uParticleViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(uParticleEye_, eye.x, eye.y, eye.z);
    glUniform2f(uParticleFog_, camera.fogStart, camera.fogEnd);
    particleSky_.Set(sun, camera);
    state_.Set(gl::GlState::kBlend, true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    state_.DepthMask(false);
    size_t first = 0;
    for (const ParticleDraw& d : frame.particles) {
        glUniform1i(uParticleHasTexture_, d.texture != nullptr);
        state_.BindTexture(kBaseUnit, d.texture ? textures.Get(d.texture, GlTextures::Edges::Clamp) : textures.White());
        glDrawElements(GL_TRIANGLES, GLsizei(d.sprites.size() * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++drawCalls_;
        first += d.sprites.size();
    }
    state_.DepthMask(true);
    state_.Set(gl::GlState::kBlend, false);
}

void GlSceneRenderer::DrawSky(const CameraView& camera, const glm::mat4& viewProjection, const SunView& sun) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    // Only where it may look other than the haze the picture was cleared to: a software
    // renderer tests the depth of every pixel a triangle covers, sky or not.
    const std::vector<glm::vec2> corners = SkyOutline(inverse, sun.towardsSun);
    if (corners.empty()) return;
    state_.UseProgram(sky_.id());
    glUniform2fv(uSkyCorners_, GLsizei(corners.size()), &corners[0].x);
    glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, &inverse[0][0]);
    skySky_.Set(sun, camera);
    const Color disc = glm::mix(Color(1), sun.color, 0.3f);
    glUniform3f(uSkySun_, disc.r, disc.g, disc.b);
    state_.DepthMask(false);
    state_.BindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, GLsizei(corners.size()));
    ++drawCalls_;
    state_.DepthMask(true);
}

void GlSceneRenderer::Draw(const RenderFrame& frame, int width, int height, GlTextures& textures) {
    state_.Forget();  // the widgets drew in between
    drawCalls_ = hiddenDraws_ = 0;
    textures_ = &textures;
    state_.Set(gl::GlState::kScissor, false);
    state_.DepthMask(true);
    if (frame.cameras.empty()) {
        state_.BindFramebuffer(0);
        state_.Viewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawVeil();
        return;
    }
    const CameraView& camera = frame.cameras.back();
    const SunView& sun = frame.sun;
    // Below full scale the scene is drawn into a smaller picture, stretched onto the screen.
    const int drawnWidth = std::max(1, int(std::lround(float(width) * scale_)));
    const int drawnHeight = std::max(1, int(std::lround(float(height) * scale_)));
    shown_ = ShownRowsFor(height, drawnHeight);
    shownWidth_ = width;
    shownPictureWidth_ = drawnWidth;

    // The frame's projection was made for the engine's idea of the screen; make it again
    // for the framebuffer only when the two disagree (a resize not yet seen by the game).
    glm::mat4 projection = camera.projection;
    if (frame.width > 0 && frame.height > 0 && height > 0 && frame.width * height != frame.height * width)
        projection[0][0] = camera.projection[1][1] * float(height) / float(width);
    const glm::mat4 viewProjection = projection * camera.view;
    const glm::vec3 eye = glm::inverse(camera.view)[3];
    blankNormal_ = textures.FlatNormal();
    const glm::vec4 nearPoint = glm::inverse(projection) * glm::vec4(0, 0, -1, 1);  // the middle of the near plane
    // A metre across, a metre away, is this many pixels of the drawn picture.
    const float pixelsAtOneMetre = projection[1][1] * 0.5f * float(height) * scale_;
    Prepare(frame, eye, std::abs(nearPoint.z / nearPoint.w), pixelsAtOneMetre, Frustum(viewProjection), textures);
    LeaveOutHidden(camera.view, projection);

    // Both faces of a triangle are drawn, which shows planes from below, except for the
    // closed meshes drawn solid (Prepared::cull), whose far faces are skipped.
    state_.Set(gl::GlState::kCullFace, false);
    glCullFace(GL_BACK);
    state_.Set(gl::GlState::kBlend, false);
    state_.Set(gl::GlState::kDepthTest, true);
    glDepthFunc(GL_LEQUAL);

    const ShadowSettings shadow = SettingsFor(sun.inScene && sun.shadows ? shadowQuality_ : ShadowQuality::Off, software_);
    glm::mat4 lightViewProjection(1);
    const bool shadows = shadow.taps > 0 && shadowMap_.Make(shadow.size);
    if (shadows) {
        lightViewProjection = ShadowCoverFor(camera.view, projection, shadow.distance, sun.towardsSun, shadow.size);
        DrawShadowMap(lightViewProjection);
        HandOff();
    }

    state_.BindFramebuffer(0);
    const bool ownPicture = !screenDepth_ || samples_ > 0 || fxaa_ || drawnWidth != width || drawnHeight != height;
    const bool offscreen = !offscreenRefused_ && ownPicture && BindOffscreen(drawnWidth, drawnHeight);
    if (offscreen) state_.Viewport(0, 0, drawnWidth, drawnHeight);
    else state_.Viewport(0, 0, width, height);
    const Color sky = sun.inScene ? sun.horizonColor : camera.background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // whole: a scissored clear would be drawn
    // Nothing under the banners shows: the scene is drawn in the rows between them.
    ScissorToShown(offscreen);

    const float texel = shadows ? 1.0f / float(shadow.size) : 0.0f;
    const float perMetre = glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0]));
    // About two texels of the map along the normal keep lit faces off their own shadow.
    const float metresPerTexel = shadows ? 2.0f / perMetre * texel : 0.0f;
    ++frameNumber_;
    frameLight_ = FrameLight{viewProjection,
                             lightViewProjection,
                             Linear(sun.color) * sun.intensity,
                             Linear(sun.skyColor) * sun.ambientIntensity,
                             Linear(sun.groundColor) * sun.ambientIntensity,
                             eye,
                             texel,
                             1.5f * metresPerTexel,
                             shadows ? shadow.taps : 0,
                             &camera,
                             &sun};
    state_.BindTexture(kShadowUnit, shadows ? shadowMap_.texture() : 0);

    size_t i = 0;
    bool groundDone = false;
    for (; i < prepared_.size() && PassOf(prepared_[i].key) != DrawPass::SeeThrough; ++i) {
        if (!groundDone && !prepared_[i].ground) {
            groundDone = true;
            HandOff();
        }
        if (prepared_[i].seen) DrawSurface(prepared_[i]);
    }
    state_.Set(gl::GlState::kCullFace, false);
    HandOff();
    TestHidden(viewProjection);
    // The sky after the solid surfaces, so that it shades only what they leave open.
    if (sun.inScene) {
        DrawSky(camera, viewProjection, sun);
    }
    if (i < prepared_.size()) {
        state_.Set(gl::GlState::kBlend, true);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        state_.DepthMask(false);
        for (; i < prepared_.size(); ++i)
            if (prepared_[i].seen) DrawSurface(prepared_[i]);
        state_.DepthMask(true);
        state_.Set(gl::GlState::kBlend, false);
    }
    DrawParticles(frame, camera, viewProjection, eye, textures);
    if (!offscreen) DrawVeil();  // else over the picture Present puts on the screen
    state_.BindVertexArray(0);
    state_.UseProgram(0);
    state_.Set(gl::GlState::kDepthTest, false);
    state_.BindTexture(kShadowUnit, 0);
    glActiveTexture(GL_TEXTURE0);
    HandOff();
    if (offscreen) Present(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state_.Set(gl::GlState::kScissor, false);
    state_.Forget();
}

void GlSceneRenderer::DrawOverTarget(unsigned picture) {
    glActiveTexture(GL_TEXTURE0 + kBaseUnit);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void GlSceneRenderer::DrawVeil() {
    if (!veil_.texture) return;
    // Into whatever is bound, over its viewport and scissor (Present's passes set them).
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // As the widgets blend: the alpha kept as a picture's over what is under it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(veilProgram_.id());
    glUniform2f(uVeilUv0_, veil_.uv0.x, veil_.uv0.y);
    glUniform2f(uVeilUv1_, veil_.uv1.x, veil_.uv1.y);
    glUniform4f(uVeilColour_, veil_.colour.r, veil_.colour.g, veil_.colour.b, veil_.colour.a);
    DrawOverTarget(veil_.texture);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    state_.Forget();
    veil_ = Veil{};  // one frame's
}

void GlSceneRenderer::Sweep() {
    groundBake_.Sweep();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace gw
