/*
 * Holds one character's requested walk and look until they are next written.
 */
#include "platform/packages/character/CharacterInputReceiver.h"

namespace gw {

void CharacterInputReceiver::SetMove(const Vec2& value) {
    const float length = glm::length(value);
    // Shorter input keeps its length, for a slower walk; (3, 4) becomes (0.6, 0.8).
    move = length > 1.0f ? value / length : value;
}

void CharacterInputReceiver::Clear() {
    move = Vec2(0);
    look = Vec2(0);
}

GW_REGISTER(CharacterInputReceiver) {
    type.Field("move", &CharacterInputReceiver::move).Field("look", &CharacterInputReceiver::look).Op("Clear", &CharacterInputReceiver::Clear);
}

}  // namespace gw
