/*
 * Gives each button a listener that carries its index, so a click lights the highlight at that
 * index and turns the others off. Start checks the lists, then wires the buttons, then clears the
 * highlights. The delayed return is separate: a sequence shows the overlay, waits and loads the
 * menu.
 */
#include "Scenes/menu-ui/ButtonManager.h"

#include "platform/scene/SceneManager.h"

namespace groundworks {

void ButtonManager::Start() {
    ValidateInput();
    // Lists of unequal length are still wired: the listeners outlive the disabling.
    if (!ListsGiven()) return;
    InitializeButtons();
    ResetAllSelectors();
}

// A list the scene never gave is missing; a list it gave empty is present.
bool ButtonManager::ListsGiven() const { return buttons.Label() && selectors.Label(); }

bool ButtonManager::ValidateInput() {
    if (ListsGiven() && buttons.Length() == selectors.Length()) return true;
    Log::Error(kInvalidListsError);
    SetEnabled(false);
    return false;
}

void ButtonManager::InitializeButtons() {
    // The listeners capture a Ref rather than `this`, so a click that finds the manager gone does
    // nothing.
    const Ref<ButtonManager> self = SelfRef<ButtonManager>();
    for (int i = 0; i < buttons.Length(); ++i)
        buttons[i]->onClick.AddListener([self, i] {
            if (ButtonManager* manager = self.TryGet()) manager->OnButtonClicked(i);
        });
}

void ButtonManager::ResetAllSelectors() {
    for (Ref<GameObject>& selector : selectors) selector->SetActive(false);
}

void ButtonManager::OnButtonClicked(int clickedIndex) {
    // With four buttons and three highlights, a click on button 3 matches no j and leaves all
    // three off.
    for (int j = 0; j < selectors.Length(); ++j) selectors[j]->SetActive(j == clickedIndex);
}

void ButtonManager::DelayLoading() { StartSequence(DelayScene()); }

Sequence ButtonManager::DelayScene() {
    Loading->SetActive(true);
    co_await Wait(kReturnSeconds);
    SceneManager::LoadScene("MainMenu");
}

GW_REGISTER(ButtonManager) {
    type.Field("buttons", &ButtonManager::buttons)
        .Field("selectors", &ButtonManager::selectors)
        .Field("Loading", &ButtonManager::Loading)
        .Op("OnButtonClicked", &ButtonManager::OnButtonClicked)
        .Op("DelayLoading", &ButtonManager::DelayLoading);
}

}  // namespace groundworks
