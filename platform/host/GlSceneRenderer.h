// GlSceneRenderer: the 3D part of a frame in OpenGL 3.3 core.
//
// Provides: the view of the topmost enabled camera (highest depth; each camera clears
// to its background, so the one on top is all that shows), cleared to that camera's
// background colour as the sky; every mesh drawn with simple forward shading (one
// sun, ambient light, distance haze towards the sky colour), its colour times its
// first material's colour, and that material's main texture with its offset and tiling.
// See-through colours are drawn after the solid ones. Without a camera the screen is
// cleared to black. With multisampling asked for, the scene is drawn into a
// multisampled framebuffer of the window's size and resolved onto the screen, so that
// only the 3D edges pay for it (the widgets over it smooth their own).
// Leaves out: shadows, several lights, extra texture slots (normal maps and the like),
// several materials per mesh (the first one is used), several cameras blended together.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/render/RenderFrame.h"

namespace gw {

class GlTextures;

class GlSceneRenderer {
public:
    /// Needs a current OpenGL 3.3 core context; false with `error` set when the shader fails.
    bool Init(std::string& error);
    ~GlSceneRenderer();

    /// Draws the frame's 3D scene over the whole `width` x `height` framebuffer.
    void Draw(const RenderFrame& frame, int width, int height, GlTextures& textures);
    /// Drops the GPU copies of meshes that no longer exist (call once a frame).
    void Sweep();
    /// Samples per pixel for the scene's edges (0 or 1: none); clamped to what the
    /// OpenGL offers. Returns the number used.
    int SetSamples(int samples);

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> mesh;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    const GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void DrawMesh(const MeshDraw& draw, const glm::mat4& viewProjection, GlTextures& textures);
    static void Release(GpuMesh& m);
    /// Binds the multisampled framebuffer, made (again) at `width` x `height` as needed.
    bool BindMultisampled(int width, int height);
    void ReleaseMultisampled();

    unsigned program_ = 0;
    int uViewProjection_ = -1, uModel_ = -1, uNormalMatrix_ = -1, uColor_ = -1, uUvTransform_ = -1;
    int uTexture_ = -1, uSky_ = -1, uEye_ = -1, uHaze_ = -1;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    int samples_ = 0;
    unsigned msFramebuffer_ = 0, msColor_ = 0, msDepth_ = 0;
    int msWidth_ = 0, msHeight_ = 0;
};

}  // namespace gw
