// ControlsScreen: every action with its two keys and its gamepad button, on two pages
// (driving and on foot; the excavator arm). Clicking a slot waits for the next key (or
// pad button, in the pad's column): that input takes the slot, and the action that had
// it gets this slot's old one (a swap, said on the screen). Escape gives up waiting,
// Backspace leaves the slot empty; not waiting, Escape closes the screen. Every change is
// saved at once.
#pragma once

#include "Scenes/scripts/Game.h"
#include "platform/ui/Text.h"

namespace groundworks {

class ControlsScreen : public Script {
    GW_TYPE(ControlsScreen)
public:
    static constexpr int kRows = 9;  // actions a page shows
    static constexpr int kSlots = kKeySlots + 1;  // two keys and the pad button
    static constexpr const char* kWaitingForKey = "Press a key (Escape: cancel, Backspace: none)";
    static constexpr const char* kWaitingForButton = "Press a gamepad button (Escape: cancel, Backspace: none)";
    static constexpr const char* kSwappedWith = "Swapped with";  // ": " and the other action follow

    RefList<Text> actionLabels;  // scene: kRows, the page's action names
    RefList<Text> slotLabels;    // scene: kRows * kSlots, row by row
    RefList<GameObject> rows;    // scene: kRows, hidden where a page has fewer actions
    Ref<Text> prompt;            // scene: what the screen waits for, or what changed

    void OnEnable() override;
    void Update() override;

    /// Shows page `page` (0 driving and on foot, 1 the arm).
    void ShowPage(int page);
    /// Waits for the input of slot `slot` (row * kSlots + column) of the page shown.
    void Listen(int slot);
    void ResetDefaults();

    /// The action at row `row` of page `page`, if any.
    static std::optional<Action> ActionAt(int page, int row);
    /// How an input is written in a slot ("—" for none).
    static std::string SlotText(const std::string& input, bool pad);

private:
    void Show();
    void Finish(const std::string& input);

    int page_ = 0;
    int listening_ = -1;  // the slot waiting for an input, or -1
};

}  // namespace groundworks
