// LevelSelection: the mode and level selection screen. Its statics carry the chosen
// level into the gameplay scene for the whole run of the app.
#pragma once

#include "Scenes/scripts/Game.h"

namespace groundworks {

class LevelSelection : public Script {
    GW_TYPE(LevelSelection)
public:
    static inline int LevelNO = 0;  // chosen level index, 0 to 9
    static inline int ModeNo = 0;   // chosen mode; nothing reads it
};

}  // namespace groundworks
