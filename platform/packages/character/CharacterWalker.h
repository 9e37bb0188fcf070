// CharacterWalker: the walking worker. Each physics step it reads the input receiver on
// its object, walks its CharacterController that way (relative to the camera's heading
// when one is set, else to the world's axes) and turns to face where it walks.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace gw {

class CharacterWalker : public Component {
    GW_TYPE(CharacterWalker)
public:
    float walkSpeed = 2.0f;     // metres per second at full stick
    float turnSpeed = 540.0f;   // degrees per second towards the walking direction
    Ref<Transform> cameraTransform;  // optional: the stick's forward is this camera's heading

    void FixedUpdate() override;
    void OnDisable() override;
};

}  // namespace gw
