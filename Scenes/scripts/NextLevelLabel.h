// NextLevelLabel: the completion panel's next button says where it leads. After the last
// level it leads back to the main menu, and says so.
#pragma once

#include <string>

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/GamePlay.h"
#include "platform/ui/Text.h"

namespace groundworks {

class NextLevelLabel : public Script {
    GW_TYPE(NextLevelLabel)
public:
    Ref<GamePlay> controller;   // scene: its Levels count the levels
    Ref<Text> label;            // scene: the next button's label
    std::string nextText = "Next level";
    std::string lastText = "Main menu";

    void OnEnable() override;
};

}  // namespace groundworks
