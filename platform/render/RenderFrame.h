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
    Color background{0, 0, 0, 1};
};

class GameObject;

struct MeshDraw {
    const GameObject* object = nullptr;  // the renderer's object; null in a kept frame once it is gone
    glm::mat4 model{1};       // mesh to world
    std::shared_ptr<const Mesh> mesh;
    Color color{1, 1, 1, 1};
    std::vector<std::shared_ptr<const Material>> materials;  // per-object copies once made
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

struct RenderFrame {
    int64_t frame = 0;   // the World's frame count
    int width = 0;       // screen pixels
    int height = 0;
    std::vector<CameraView> cameras;   // in rising depth
    std::vector<MeshDraw> meshes;      // in scene order
    std::vector<TextureDraw> overlay;  // in call order, drawn over the scene
};

}  // namespace gw
