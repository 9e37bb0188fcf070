#include "Scenes/scripts/LevelSelection.h"

namespace groundworks {

GW_PROCESS_RESET(LevelSelection) {
    LevelSelection::LevelNO = 0;
    LevelSelection::ModeNo = 0;
}
GW_PROCESS_VALUE("LevelSelection.LevelNO", LevelSelection::LevelNO);
GW_PROCESS_VALUE("LevelSelection.ModeNo", LevelSelection::ModeNo);

GW_REGISTER(LevelSelection) {}

}  // namespace groundworks
