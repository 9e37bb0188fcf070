// TypingScripts: types the current level's objective into its text element, one text
// unit at a time, with a typing sound and an optional cursor after the typed part.
// Timing counts 16-bit text units (UTF-16), so a text of n units takes n steps; a
// character made of two units is shown whole at its first unit and the second adds
// nothing visible, so the player never sees half a character.
#pragma once

#include <string>

#include "Scenes/scripts/GamePlay.h"
#include "Scenes/scripts/Game.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Ui.h"

namespace groundworks {

class TypingScripts : public Script {
    GW_TYPE(TypingScripts)
public:
    RefList<Text> _text;             // one objective text element per level index
    Ref<AudioSource> TypingSound;    // the typing sound
    Ref<GamePlay> GamePlayMangaer;   // supplies selectedLevel

private:
    std::string writer;  // the full text to type, taken from the element at start

public:
    float delayBeforeStart = 0;           // seconds of game time before the first unit
    float timeBtwChars = 0.1f;            // seconds of game time per text unit
    std::string leadingChar = "";         // cursor shown after the typed part
    bool leadingCharBeforeDelay = false;  // show the cursor during the first pause

    /// Takes the objective from the level's element, empties it and starts the typing.
    void Start() override;

private:
    Sequence TypeWriterText();
    /// The element of the level in play, looked up afresh at every step.
    Text& Element();
};

}  // namespace groundworks
