// ButtonManager: keeps one highlight lit for the last-clicked button of a list (the
// avatar or flag picked on the profile screen), and offers a delayed return to the
// main menu behind a loading overlay.
#pragma once

#include "Scenes/scripts/Game.h"
#include "platform/ui/Button.h"

namespace groundworks {

class ButtonManager : public Script {
    GW_TYPE(ButtonManager)
public:
    static constexpr const char* kInvalidListsError =
        "Buttons and Selectors lists must be non-null and of equal length.";
    static constexpr double kReturnSeconds = 3.0;  // game time behind the overlay

    RefList<Button> buttons;       // clicks on these move the highlight
    RefList<GameObject> selectors;  // selectors[i] is the highlight of buttons[i]
    Ref<GameObject> Loading;       // overlay shown during the delayed return

    /// Checks the lists, wires each button to OnButtonClicked, turns every highlight off.
    void Start() override;
    /// Lights selectors[clickedIndex] alone; an index with no highlight turns all off.
    void OnButtonClicked(int clickedIndex);
    /// Starts DelayScene: the overlay, then "MainMenu" after 3 s.
    void DelayLoading();

private:
    /// False (and the error logged, this component disabled) unless both lists are
    /// there and of one length.
    bool ValidateInput();
    void InitializeButtons();
    void ResetAllSelectors();
    Sequence DelayScene();
    bool ListsGiven() const;
};

}  // namespace groundworks
