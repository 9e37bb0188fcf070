/*
 * Draws a RenderFrame's meshes with one shader program and copies them to the GPU on first use.
 * Init must succeed before Draw, and every call, the destructor included, needs the OpenGL context
 * current. Draw picks the camera, sets the uniforms shared by the frame, draws solid meshes, then
 * sorted see-through ones, and finally resolves the multisampled target if one is in use. MeshFor
 * fills the cache in meshes_ and Sweep empties it of dead meshes. samples_ decides whether the
 * multisampled target is used, and falls to 0 for good if the target cannot be made.
 */
#include "platform/host/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/GlTextures.h"

namespace gw {
namespace {

// The attribute locations 0, 1 and 2 must match those set up in MeshFor, and the uniform names
// those looked up in Init. The world position is passed on because haze is worked out per pixel.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy: tiling, zw: offset
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // Mesh UVs have v = 0 at the picture's bottom; textures are stored top row first.
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    gl_Position = uViewProjection * world;
}
)";

// A face turned to the sun is lit by 0.42 + 0.62 = 1.04, one turned away by 0.42. With Draw's haze
// range of 90 to 420 m, a point 255 m away is half sky colour. The cap of 0.7 is reached at 321 m,
// so distant meshes keep 30% of their own colour. Alpha is left out of the haze.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uSky;
uniform vec3 uEye;
uniform vec2 uHaze;  // start and end distance, metres
out vec4 fragColor;
const vec3 kSun = normalize(vec3(0.35, 1.0, -0.45));
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    float lambert = max(dot(normalize(vNormal), kSun), 0.0);
    vec3 lit = base.rgb * (0.42 + 0.62 * lambert);
    float haze = clamp((distance(vWorld, uEye) - uHaze.x) / (uHaze.y - uHaze.x), 0.0, 0.7);
    fragColor = vec4(mix(lit, uSky, haze), base.a);
}
)";

// Returns 0 on failure, which OpenGL never uses as a shader's name, with the compiler's log in
// `error`.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the scene shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Empty slots are skipped, so a null first entry does not hide a material behind it.
const Material* FirstMaterial(const MeshDraw& d) {
    for (const auto& m : d.materials)
        if (m) return m.get();
    return nullptr;
}

// The alpha of this product also chooses the pass in Draw: 0.5 on the mesh and 0.5 on the material
// give 0.25, a see-through mesh.
Color SurfaceColor(const MeshDraw& d) {
    const Material* m = FirstMaterial(d);
    return m ? d.color * m->color : d.color;
}

}  // namespace

bool GlSceneRenderer::Init(std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // Not tried when the vertex shader failed, so `error` keeps the first message.
    const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion and goes when the program does, so both can
    // be given up whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the scene shader does not link";
        return false;
    }
    uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    uModel_ = glGetUniformLocation(program_, "uModel");
    uNormalMatrix_ = glGetUniformLocation(program_, "uNormalMatrix");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uUvTransform_ = glGetUniformLocation(program_, "uUvTransform");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    uSky_ = glGetUniformLocation(program_, "uSky");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uHaze_ = glGetUniformLocation(program_, "uHaze");
    return true;
}

GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [key, m] : meshes_) Release(m);
    ReleaseMultisampled();
    if (program_) glDeleteProgram(program_);
}

int GlSceneRenderer::SetSamples(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::clamp(samples, 0, int(most));
    if (samples_ <= 1) samples_ = 0;
    // BindMultisampled compares only sizes and would not notice a new sample count, so the old
    // target is dropped and the next Draw makes another.
    ReleaseMultisampled();
    return samples_;
}

void GlSceneRenderer::ReleaseMultisampled() {
    if (msFramebuffer_) glDeleteFramebuffers(1, &msFramebuffer_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    // Zero marks the target as absent: a second call deletes nothing, and BindMultisampled knows
    // to build a new one.
    msFramebuffer_ = msColor_ = msDepth_ = 0;
    msWidth_ = msHeight_ = 0;
}

bool GlSceneRenderer::BindMultisampled(int width, int height) {
    // A target of the wrong size cannot be resolved pixel for pixel in Draw, so a resized window
    // gets a new one.
    if (msFramebuffer_ && (width != msWidth_ || height != msHeight_)) ReleaseMultisampled();
    if (!msFramebuffer_) {
        glGenFramebuffers(1, &msFramebuffer_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        // Colour and depth must have the same number of samples, or the framebuffer is not
        // complete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        msWidth_ = width;
        msHeight_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // This OpenGL cannot multisample at this size: plain edges from now on.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            ReleaseMultisampled();
            samples_ = 0;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
    return true;
}

// The names in `m` are left as they were, so the caller must overwrite or erase the entry straight
// away.
void GlSceneRenderer::Release(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
}

const GlSceneRenderer::GpuMesh& GlSceneRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& m = meshes_[mesh.get()];
    // The key is only an address, which a new mesh may get after an old one is freed. The weak
    // pointer tells the two apart; on a mismatch the stale buffers are released and filled again.
    // A mesh's data is uploaded once per mesh object.
    if (m.vao && m.mesh.lock() == mesh) return m;
    if (m.vao) Release(m);
    m = GpuMesh{};
    m.mesh = mesh;
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * 8);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        // Missing normals point up and missing UVs are zero, so each vertex has its full 8 floats
        // whatever the mesh supplies.
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0, 0);
        const Vec3& p = mesh->positions[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound before the index buffer is. It is
    // unbound at the end so that later index buffers do not land in it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    // One vertex takes 32 bytes: position at 0, normal at 12, UV at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = int(mesh->indices.size());
    return m;
}

// Relies on Draw having put program_ in use and set the sky, eye, haze and texture unit.
void GlSceneRenderer::DrawMesh(const MeshDraw& d, const glm::mat4& viewProjection, GlTextures& textures) {
    if (!d.mesh || d.mesh->indices.empty()) return;
    const GpuMesh& m = MeshFor(d.mesh);
    const Material* material = FirstMaterial(d);
    const Color color = SurfaceColor(d);
    Vec2 tiling(1, 1), offset(0, 0);
    std::shared_ptr<const Texture> texture;
    if (material) {
        texture = material->mainTexture().Lock();
        tiling = material->GetTextureScale(Material::kMainTex);
        offset = material->GetTextureOffset(Material::kMainTex);
    }
    // The inverse transpose keeps normals at right angles to their surface under uneven scale:
    // stretching x by 2 halves the normal's x. The fragment shader restores the length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform4f(uUvTransform_, tiling.x, tiling.y, offset.x, offset.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.Get(texture));
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlSceneRenderer::Draw(const RenderFrame& frame, int width, int height, GlTextures& textures) {
    glViewport(0, 0, width, height);
    // A scissor left on would limit the clear to its rectangle, and a depth mask left off would
    // keep the depth buffer from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (frame.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Done before the clear, so that the clear reaches the framebuffer the meshes are drawn into.
    const bool multisampled = samples_ > 0 && BindMultisampled(width, height);
    const CameraView& camera = frame.cameras.back();
    const Color sky = camera.background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The frame's projection was made for the engine's idea of the screen; make it again
    // for the framebuffer only when the two disagree (a resize not yet seen by the game).
    glm::mat4 projection = camera.projection;
    // Cross-multiplying compares the aspect ratios without division: 1920x1080 and 1280x720 agree,
    // as both products are 1382400. Otherwise only the horizontal scale changes, so the vertical
    // field of view stays.
    if (frame.width > 0 && frame.height > 0 && height > 0 && frame.width * height != frame.height * width)
        projection[0][0] = camera.projection[1][1] * float(height) / float(width);
    const glm::mat4 viewProjection = projection * camera.view;
    // The last column of the inverse view matrix is the camera's position in the world.
    const glm::vec3 eye = glm::inverse(camera.view)[3];

    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glUniform3f(uSky_, sky.r, sky.g, sky.b);
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform2f(uHaze_, 90.0f, 420.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes are wound for a right-handed view and the camera is left-handed; draw
    // both faces rather than guess, which also shows planes from below.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    std::vector<const MeshDraw*> seeThrough;
    for (const MeshDraw& d : frame.meshes) {
        const float alpha = SurfaceColor(d).a;
        // Fully transparent meshes are skipped; the others are drawn now or kept for the blended
        // pass, which needs the solid ones in the depth buffer first.
        if (alpha <= 0.0f) continue;
        if (alpha < 1.0f) seeThrough.push_back(&d);
        else DrawMesh(d, viewProjection, textures);
    }
    if (!seeThrough.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through meshes are still tested against solid ones but write no depth, so one cannot
        // cut away another.
        glDepthMask(GL_FALSE);
        // Farthest first, so nearer glass lies over farther glass.
        std::stable_sort(seeThrough.begin(), seeThrough.end(), [&](const MeshDraw* a, const MeshDraw* b) {
            // Distance is taken to each mesh's origin, column 3 of its model matrix, not to its
            // triangles. Meshes equally far away keep the frame's order.
            return glm::distance(glm::vec3(a->model[3]), eye) > glm::distance(glm::vec3(b->model[3]), eye);
        });
        for (const MeshDraw* d : seeThrough) DrawMesh(*d, viewProjection, textures);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Resolving samples needs source and target rectangles of the same size. Only colour is
        // copied, so the screen's depth buffer does not receive the scene's depth.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Entries hold only weak pointers, so the cache keeps no mesh alive; this pass frees the buffers
// of those that have gone.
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
