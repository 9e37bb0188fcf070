// The one header a script includes for pictures: cameras, renderers, materials and
// their texture offsets, meshes, textures, and immediate-mode drawing.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/GroundMarker.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
