#include "platform/render/gl/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/DrawKey.h"
#include "platform/render/gl/GlShaders.h"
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

ShadowSettings SettingsFor(ShadowQuality q) {
    switch (q) {
        case ShadowQuality::High: return {2048, 80, 3};
        case ShadowQuality::Low: return {1024, 50, 1};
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
    if (!surfaces_[0].program.Build("scene", kSurfaceVertex, WithCommon(kSurfaceFragment), error) ||
        !surfaces_[1].program.Build("scene", kSurfaceVertex, WithCommon(kSurfaceFragment, "#define CUT_OUT\n"), error) ||
        !surfaces_[2].program.Build("ground", kSurfaceVertex,
                                    WithCommon((std::string(GlGround::kSource) + kSurfaceFragment).c_str(), GlGround::kDefine),
                                    error) ||
        !sky_.Build("sky", kSkyVertex, WithCommon(kSkyFragment), error) ||
        !depth_.Build("shadow", kDepthVertex, kDepthFragment, error) ||
        !particles_.Build("particle", kParticleVertex, WithCommon(kParticleFragment), error))
        return false;
    uParticleViewProjection_ = particles_.Uniform("uViewProjection");
    uParticleHasTexture_ = particles_.Uniform("uHasTexture");
    uParticleEye_ = particles_.Uniform("uEye");
    uParticleFog_ = particles_.Uniform("uFog");
    particleSky_ = SkyUniforms::Of(particles_);
    skySky_ = SkyUniforms::Of(sky_);
    glUseProgram(particles_.id());
    glUniform1i(particles_.Uniform("uTexture"), kBaseUnit);
    for (Surface& v : surfaces_) {
        const gl::GlProgram& s = v.program;
        v.u = {s.Uniform("uViewProjection"), s.Uniform("uModel"),        s.Uniform("uNormalMatrix"),
               s.Uniform("uUvTransform"),    s.Uniform("uShadowMatrix"), s.Uniform("uShadowNormalOffset"),
               s.Uniform("uHasBaseTex"),     s.Uniform("uBaseColor"),    s.Uniform("uEmissive"),
               s.Uniform("uMetallic"),       s.Uniform("uRoughness"),    s.Uniform("uNormalScale"),
               s.Uniform("uHasNormalMap"),   s.Uniform("uRoughChannels"), s.Uniform("uAlphaMode"),
               s.Uniform("uAlphaCutoff"),    s.Uniform("uUnlit"),        s.Uniform("uSunLight"),
               s.Uniform("uSkyLight"),       s.Uniform("uGroundLight"),  s.Uniform("uEye"),
               s.Uniform("uFog"),            s.Uniform("uExposure"),     s.Uniform("uShadowTaps"),
               s.Uniform("uShadowTexel")};
        v.sky = SkyUniforms::Of(s);
        glUseProgram(s.id());
        glUniform1i(s.Uniform("uBaseTex"), kBaseUnit);
        glUniform1i(s.Uniform("uNormalTex"), kNormalUnit);
        glUniform1i(s.Uniform("uRoughTex"), kRoughUnit);
        glUniform1i(s.Uniform("uEmissiveTex"), kEmissiveUnit);
        glUniform1i(s.Uniform("uShadowMap"), kShadowUnit);
    }
    ground_.Init(surfaces_[2].program);
    uSkyInverse_ = sky_.Uniform("uInverseViewProjection");
    uSkySun_ = sky_.Uniform("uSunShown");
    uDepthLight_ = depth_.Uniform("uLightViewProjection");
    uDepthModel_ = depth_.Uniform("uModel");
    glUseProgram(0);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [key, m] : meshes_) Release(m);
    ReleaseOffscreen();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (particleVao_) {
        glDeleteBuffers(1, &particleVbo_);
        glDeleteBuffers(1, &particleEbo_);
        glDeleteVertexArrays(1, &particleVao_);
    }
}

int GlSceneRenderer::SetSamples(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::clamp(samples, 0, int(most));
    if (samples_ <= 1) samples_ = 0;
    ReleaseOffscreen();
    presented_ = false;
    return samples_;
}

float GlSceneRenderer::SetScale(float scale) {
    scale_ = std::clamp(scale, kMinScale, 1.0f);
    ReleaseOffscreen();
    presented_ = false;
    return scale_;
}

void GlSceneRenderer::Release(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void GlSceneRenderer::ReleaseOffscreen() {
    Release(offscreen_);
    Release(resolved_);
}

bool GlSceneRenderer::Make(Target& t, int samples, bool depth, int width, int height) {
    if (t.framebuffer && t.width == width && t.height == height) return true;
    Release(t);
    glGenFramebuffers(1, &t.framebuffer);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.width = width;
    t.height = height;
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Release(t);
    return complete;
}

bool GlSceneRenderer::BindOffscreen(int width, int height) {
    if (!Make(offscreen_, samples_, true, width, height)) {
        // This OpenGL cannot draw off-screen at this size: straight onto the screen, with
        // plain edges and at the screen's resolution, from now on.
        Log::Info("The scene cannot be drawn off-screen here; it is drawn at the screen's resolution without multisampling");
        ReleaseOffscreen();
        samples_ = 0;
        scale_ = 1;
        return false;
    }
    state_.BindFramebuffer(offscreen_.framebuffer);
    return true;
}

void GlSceneRenderer::Present(int width, int height) {
    const int w = offscreen_.width, h = offscreen_.height;
    const bool scaled = w != width || h != height;
    if (!presented_) while (glGetError() != GL_NO_ERROR) {}
    unsigned from = offscreen_.framebuffer;
    // A multisampled picture is resolved only at its own size: into a plain one first.
    if (samples_ > 0 && scaled && Make(resolved_, 0, false, w, h)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolved_.framebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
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
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * 8);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0, 0);
        const Vec3& p = mesh->positions[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    state_.BindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    FloatAttributes({3, 3, 2});  // position, normal, UV
    m.indexCount = int(mesh->indices.size());
    return m;
}

void GlSceneRenderer::Prepare(const RenderFrame& frame, const glm::vec3& eye, GlTextures& textures) {
    using Space = GlTextures::Space;
    prepared_.clear();
    for (const MeshDraw& d : frame.meshes) {
        if (!d.mesh || d.mesh->indices.empty()) continue;
        const GpuMesh& gpu = MeshFor(d.mesh);
        const size_t parts = std::max<size_t>(1, d.mesh->parts.size());
        for (size_t part = 0; part < parts; ++part) {
            Prepared p;
            p.draw = &d;
            p.mesh = &gpu;
            if (part < d.mesh->parts.size()) {
                p.firstIndex = d.mesh->parts[part].firstIndex;
                p.indexCount = int(d.mesh->parts[part].indexCount);
            } else {
                p.indexCount = gpu.indexCount;
            }
            p.material = MaterialOf(d, part);
            p.color = p.material ? d.color * p.material->color : d.color;
            if (p.color.a <= 0.0f || p.indexCount <= 0) continue;
            const Material* m = p.material;
            const auto texture = [&](const char* slot, Space space) {
                return m ? textures.Get(m->GetTexture(slot).Lock(), GlTextures::Edges::Repeat, nullptr, space) : textures.Blank(space);
            };
            p.base = texture(Material::kMainTex, Space::Srgb);
            p.hasBase = p.base != textures.Blank(Space::Srgb);
            p.emissive = texture(Material::kEmissionMap, Space::Srgb);
            p.normal = m && m->GetTexture(Material::kNormalMap) ? texture(Material::kNormalMap, Space::AsStored) : 0;
            if (m && m->GetTexture(Material::kMetallicRoughnessMap)) {
                p.rough = texture(Material::kMetallicRoughnessMap, Space::AsStored);
                p.roughChannels = 1;
            } else if (m && m->GetTexture(Material::kRoughnessMap)) {
                p.rough = texture(Material::kRoughnessMap, Space::AsStored);
                p.roughChannels = 2;
            } else {
                p.rough = textures.Blank(Space::AsStored);
            }
            const float distance = glm::distance(glm::vec3(d.model[3]), eye);
            const AlphaMode mode = m ? m->alphaMode : AlphaMode::Opaque;
            if (mode == AlphaMode::Blend || p.color.a < 1.0f) p.key = SeeThroughKey(distance);
            else p.key = DrawKey(mode == AlphaMode::Mask ? DrawPass::CutOut : DrawPass::Solid, p.base, p.mesh->serial, distance);
            prepared_.push_back(p);
        }
    }
    // Equal keys keep scene order, so a ground drawn before the far ground under it hides
    // most of it from the shading (a software renderer pays for every covered pixel).
    std::stable_sort(prepared_.begin(), prepared_.end(), [](const Prepared& a, const Prepared& b) { return a.key < b.key; });
}

void GlSceneRenderer::DrawShadowMap(const glm::mat4& lightViewProjection) {
    state_.BindFramebuffer(shadowMap_.framebuffer());
    state_.Viewport(0, 0, shadowMap_.size(), shadowMap_.size());
    state_.DepthMask(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    state_.UseProgram(depth_.id());
    glUniformMatrix4fv(uDepthLight_, 1, GL_FALSE, &lightViewProjection[0][0]);
    state_.Set(gl::GlState::kPolygonOffset, true);
    glPolygonOffset(1.5f, 2.0f);
    for (const Prepared& p : prepared_) {
        if (!p.draw->castShadows || PassOf(p.key) == DrawPass::SeeThrough) continue;
        glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, &p.draw->model[0][0]);
        state_.BindVertexArray(p.mesh->vao);
        glDrawElements(GL_TRIANGLES, p.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(p.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    state_.Set(gl::GlState::kPolygonOffset, false);
}

void GlSceneRenderer::DrawSurface(const Prepared& p) {
    const DrawPass pass = PassOf(p.key);
    const bool ground = pass == DrawPass::Solid && GlGround::Draws(p.material);
    const Surface& surface = surfaces_[ground ? 2 : pass == DrawPass::Solid ? 0 : 1];
    const SurfaceUniforms& u = surface.u;
    state_.UseProgram(surface.program.id());
    const MeshDraw& d = *p.draw;
    const Material* m = p.material;
    Vec2 tiling(1, 1), offset(0, 0);
    if (m) {
        tiling = m->GetTextureScale(Material::kMainTex);
        offset = m->GetTextureOffset(Material::kMainTex);
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const glm::vec3 base = Linear(p.color);
    glUniform4f(u.baseColor, base.r, base.g, base.b, p.color.a);
    glUniform1i(u.hasBaseTex, p.hasBase);
    glUniform4f(u.uvTransform, tiling.x, tiling.y, offset.x, offset.y);
    const glm::vec3 glow = m ? Linear(m->emissive) : glm::vec3(0);
    glUniform3f(u.emissive, glow.r, glow.g, glow.b);
    glUniform1f(u.metallic, m ? m->metallic : 0.0f);
    glUniform1f(u.roughness, m ? m->roughness : 1.0f);
    glUniform1f(u.normalScale, m ? m->normalScale : 1.0f);
    glUniform1i(u.hasNormalMap, p.normal != 0);
    glUniform1i(u.roughChannels, p.roughChannels);
    glUniform1i(u.alphaMode, pass == DrawPass::CutOut ? 1 : pass == DrawPass::SeeThrough ? 2 : 0);
    glUniform1f(u.alphaCutoff, m ? m->alphaCutoff : 0.5f);
    glUniform1i(u.unlit, m && m->shader == "Unlit");
    state_.BindTexture(kBaseUnit, p.base);
    state_.BindTexture(kNormalUnit, p.normal ? p.normal : blankNormal_);
    state_.BindTexture(kRoughUnit, p.rough);
    state_.BindTexture(kEmissiveUnit, p.emissive);
    if (ground) ground_.Bind(*m, *textures_, state_);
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
    state_.UseProgram(sky_.id());
    glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, &inverse[0][0]);
    skySky_.Set(sun, camera);
    const Color disc = glm::mix(Color(1), sun.color, 0.3f);
    glUniform3f(uSkySun_, disc.r, disc.g, disc.b);
    state_.DepthMask(false);
    state_.BindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    state_.DepthMask(true);
}

void GlSceneRenderer::Draw(const RenderFrame& frame, int width, int height, GlTextures& textures) {
    state_.Forget();  // the widgets drew in between
    drawCalls_ = 0;
    textures_ = &textures;
    state_.Set(gl::GlState::kScissor, false);
    state_.DepthMask(true);
    if (frame.cameras.empty()) {
        state_.BindFramebuffer(0);
        state_.Viewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const CameraView& camera = frame.cameras.back();
    const SunView& sun = frame.sun;

    // The frame's projection was made for the engine's idea of the screen; make it again
    // for the framebuffer only when the two disagree (a resize not yet seen by the game).
    glm::mat4 projection = camera.projection;
    if (frame.width > 0 && frame.height > 0 && height > 0 && frame.width * height != frame.height * width)
        projection[0][0] = camera.projection[1][1] * float(height) / float(width);
    const glm::mat4 viewProjection = projection * camera.view;
    const glm::vec3 eye = glm::inverse(camera.view)[3];
    blankNormal_ = textures.FlatNormal();
    Prepare(frame, eye, textures);

    // Our meshes are wound for a right-handed view and the camera is left-handed; draw
    // both faces rather than guess, which also shows planes from below.
    state_.Set(gl::GlState::kCullFace, false);
    state_.Set(gl::GlState::kBlend, false);
    state_.Set(gl::GlState::kDepthTest, true);
    glDepthFunc(GL_LEQUAL);

    const ShadowSettings shadow = SettingsFor(sun.inScene && sun.shadows ? shadowQuality_ : ShadowQuality::Off);
    glm::mat4 lightViewProjection(1);
    const bool shadows = shadow.taps > 0 && shadowMap_.Make(shadow.size);
    if (shadows) {
        lightViewProjection = gl::GlShadowMap::Fit(camera.view, projection, shadow.distance, sun.towardsSun, shadow.size);
        DrawShadowMap(lightViewProjection);
    }

    state_.BindFramebuffer(0);
    // Below full scale the scene is drawn into a smaller picture, stretched onto the screen.
    const int drawnWidth = std::max(1, int(std::lround(float(width) * scale_)));
    const int drawnHeight = std::max(1, int(std::lround(float(height) * scale_)));
    const bool offscreen = (samples_ > 0 || drawnWidth != width || drawnHeight != height) &&
                           BindOffscreen(drawnWidth, drawnHeight);
    if (offscreen) state_.Viewport(0, 0, drawnWidth, drawnHeight);
    else state_.Viewport(0, 0, width, height);
    const Color sky = sun.inScene ? sun.horizonColor : camera.background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::vec3 sunLight = Linear(sun.color) * sun.intensity;
    const glm::vec3 skyLight = Linear(sun.skyColor) * sun.ambientIntensity;
    const glm::vec3 groundLight = Linear(sun.groundColor) * sun.ambientIntensity;
    const float texel = shadows ? 1.0f / float(shadow.size) : 0.0f;
    const float perMetre = glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0]));
    // About two texels of the map along the normal keep lit faces off their own shadow.
    const float metresPerTexel = shadows ? 2.0f / perMetre * texel : 0.0f;
    for (const Surface& surface : surfaces_) {
        const SurfaceUniforms& u = surface.u;
        state_.UseProgram(surface.program.id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, &lightViewProjection[0][0]);
        glUniform3f(u.sunLight, sunLight.r, sunLight.g, sunLight.b);
        glUniform3f(u.skyLight, skyLight.r, skyLight.g, skyLight.b);
        glUniform3f(u.groundLight, groundLight.r, groundLight.g, groundLight.b);
        glUniform3f(u.eye, eye.x, eye.y, eye.z);
        glUniform2f(u.fog, camera.fogStart, camera.fogEnd);
        glUniform1f(u.exposure, camera.exposure);
        glUniform1i(u.shadowTaps, shadows ? shadow.taps : 0);
        glUniform1f(u.shadowTexel, texel);
        glUniform1f(u.shadowNormalOffset, 1.5f * metresPerTexel);
        surface.sky.Set(sun, camera);
    }
    state_.BindTexture(kShadowUnit, shadows ? shadowMap_.texture() : 0);

    size_t i = 0;
    for (; i < prepared_.size() && PassOf(prepared_[i].key) != DrawPass::SeeThrough; ++i) DrawSurface(prepared_[i]);
    // The sky after the solid surfaces, so that it shades only what they leave open.
    if (sun.inScene) {
        DrawSky(camera, viewProjection, sun);
    }
    if (i < prepared_.size()) {
        state_.Set(gl::GlState::kBlend, true);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        state_.DepthMask(false);
        for (; i < prepared_.size(); ++i) DrawSurface(prepared_[i]);
        state_.DepthMask(true);
        state_.Set(gl::GlState::kBlend, false);
    }
    DrawParticles(frame, camera, viewProjection, eye, textures);
    state_.BindVertexArray(0);
    state_.UseProgram(0);
    state_.Set(gl::GlState::kDepthTest, false);
    state_.BindTexture(kShadowUnit, 0);
    glActiveTexture(GL_TEXTURE0);
    if (offscreen) Present(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state_.Forget();
}

void GlSceneRenderer::Sweep() {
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
