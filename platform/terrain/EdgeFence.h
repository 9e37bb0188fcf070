// EdgeFence: a post-and-rail fence round the site, along the crest of its bank, made as one
// mesh for the object's MeshFilter when the level starts. Its posts stand on the level's
// drawn ground (the GroundSurface anywhere in the level), a square `halfSize` metres from
// the level's middle on each side. For the eye: the bank's colliders are the wall.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gw {

class Mesh;

class EdgeFence : public Component {
    GW_TYPE(EdgeFence)
  public:
    float halfSize = 97.25f;  // metres from the level's middle to the fence line
    float height = 1.6f;      // metres from the ground to the top rail
    float spacing = 3;        // metres between posts

    void Start() override;
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace gw
