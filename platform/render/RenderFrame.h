// RenderFrame: everything one frame draws, gathered from the scene for a backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace gw {

struct CameraView {
    std::string object;       // path of the camera's object
    glm::mat4 view{1};        // world to camera
    glm::mat4 projection{1};  // camera to clip, for this frame's screen
    float depth = 0;
    Color background{0, 0, 0, 1};  // without a sun in the scene, also the distance haze
    float exposure = 1;             // brightness before tone mapping
    float fogStart = 90;            // metres: the haze begins, and is whole at fogEnd
    float fogEnd = 420;
    float farClip = 1000;
};

/// The frame's sun: the scene's first enabled DirectionalLight, or a plain default one
/// (no sky, no shadows) when the scene has none.
struct SunView {
    bool inScene = false;
    Vec3 towardsSun = glm::normalize(Vec3(0.35f, 1.0f, -0.45f));
    Color color{1, 1, 1, 1};
    float intensity = 2.6f;
    Color skyColor{0.55f, 0.62f, 0.75f, 1};
    Color groundColor{0.45f, 0.42f, 0.38f, 1};
    Color horizonColor{0.75f, 0.80f, 0.86f, 1};  // with a sun in the scene, the sky's haze
    float ambientIntensity = 1.0f;
    bool shadows = false;
};

class GameObject;

struct MeshDraw {
    const GameObject* object = nullptr;  // the renderer's object; null in a kept frame once it is gone
    glm::mat4 model{1};       // mesh to world
    std::shared_ptr<const Mesh> mesh;
    Color color{1, 1, 1, 1};
    std::vector<std::shared_ptr<const Material>> materials;  // per-object copies once made
    bool castShadows = true;
    std::vector<glm::mat4> joints;  // a skinned mesh's joint matrices (mesh space); empty: rigid
};

/// One immediate-mode texture draw, in GUI pixels (origin top-left, y down).
struct TextureDraw {
    Rect rect;
    std::shared_ptr<const Texture> texture;
    std::shared_ptr<const Material> material;  // null: drawn plain
    bool fromGui = false;                       // GUI::DrawTexture rather than Graphics
    std::string textureName() const { return texture ? texture->name : std::string(); }
    std::string materialName() const { return material ? material->name : std::string(); }
};

/// One particle as drawn: a camera-facing square.
struct ParticleSprite {
    Vec3 position{0};  // world
    float size = 1;    // metres across
    Color color{1};    // as the eye sees it; alpha fades it
};

/// A particle system's live particles this frame.
struct ParticleDraw {
    const GameObject* object = nullptr;
    std::shared_ptr<const Texture> texture;  // null: a soft round spot
    std::vector<ParticleSprite> sprites;
};

struct RenderFrame {
    int64_t frame = 0;   // the World's frame count
    int width = 0;       // screen pixels
    int height = 0;
    std::vector<CameraView> cameras;   // in rising depth
    SunView sun;
    std::vector<MeshDraw> meshes;      // in scene order
    std::vector<ParticleDraw> particles;  // systems with live particles, in scene order
    std::vector<TextureDraw> overlay;  // in call order, drawn over the scene
};

}  // namespace gw
