#include "Scenes/scripts/NextLevelLabel.h"

#include "Scenes/scripts/LevelSelection.h"

namespace groundworks {

// The same test as the next button's own: the chosen level is the last one.
void NextLevelLabel::OnEnable() {
    const bool last = LevelSelection::LevelNO >= controller->Levels.Length() - 1;
    label->text = last ? lastText : nextText;
}

GW_REGISTER(NextLevelLabel) {
    type.Field("controller", &NextLevelLabel::controller)
        .Field("label", &NextLevelLabel::label)
        .Field("nextText", &NextLevelLabel::nextText)
        .Field("lastText", &NextLevelLabel::lastText);
}

}  // namespace groundworks
