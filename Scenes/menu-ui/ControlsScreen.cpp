/*
 * Shows the bindings of one page at a time and changes them one slot at a time. Listen marks a
 * slot as waiting, Update watches for input each frame, and Finish assigns what came, saves it and
 * redraws. The slot number ties these together: divided by kSlots it gives the row, and the
 * remainder gives the column. Changing page, resetting or enabling the screen again drops a
 * pending wait.
 */
#include "Scenes/menu-ui/ControlsScreen.h"

#include "platform/host/PlayerSettings.h"
#include "platform/scene/Language.h"

namespace groundworks {
namespace {

// The pages split the Action enum here: lower values are on page 0, this one and those after it on
// page 1. The enum's order therefore decides what each page lists.
constexpr int kFirstArmAction = static_cast<int>(Action::BaseLeft);
constexpr const char* kNone = "—";
constexpr const char* kCancelKey = "Escape";
constexpr const char* kClearKey = "Backspace";

/// The input slot `slot` of `action` holds: a key name, or a pad button name.
const std::string& InputOf(Action action, int slot) {
    const Binding& b = Controls::Of(action);
    return slot < kKeySlots ? b.keys[static_cast<size_t>(slot)] : b.pad;
}

/// The action whose slot of the same kind holds `input`, other than (action, slot).
std::optional<Action> Holder(const std::string& input, Action action, int slot) {
    // Keys are compared with key slots only and pad buttons with pad slots only. The result can be
    // `action` itself, when its other key slot holds the input.
    const bool pad = slot == kKeySlots;
    for (int a = 0; a < kActionCount; ++a)
        for (int s = pad ? kKeySlots : 0; s <= (pad ? kKeySlots : kKeySlots - 1); ++s)
            if ((a != static_cast<int>(action) || s != slot) && InputOf(static_cast<Action>(a), s) == input)
                return static_cast<Action>(a);
    return std::nullopt;
}

}  // namespace

std::optional<Action> ControlsScreen::ActionAt(int page, int row) {
    const int first = page == 0 ? 0 : kFirstArmAction;
    const int end = page == 0 ? kFirstArmAction : kActionCount;
    // Rows past the page's last action give nothing, so page 0 never runs on into the arm's
    // actions.
    if (row < 0 || first + row >= end) return std::nullopt;
    return static_cast<Action>(first + row);
}

std::string ControlsScreen::SlotText(const std::string& input, bool pad) {
    if (input.empty()) return kNone;
    return pad ? std::string(Controls::PadLabel(input)) : input;
}

void ControlsScreen::OnEnable() {
    listening_ = -1;
    if (Text* p = prompt.TryGet()) p->text = "";
    Show();
}

void ControlsScreen::ShowPage(int page) {
    page_ = page == 1 ? 1 : 0;
    listening_ = -1;
    if (Text* p = prompt.TryGet()) p->text = "";
    Show();
}

void ControlsScreen::Listen(int slot) {
    const std::optional<Action> action = ActionAt(page_, slot / kSlots);
    // The sign needs its own test: -1 / 3 is 0 in C++, so slot -1 would pass as row 0.
    if (!action || slot < 0) return;
    Show();  // a slot clicked before and left waiting shows its input again
    listening_ = slot;
    prompt->text = slot % kSlots == kKeySlots ? kWaitingForButton : kWaitingForKey;
    slotLabels[slot]->text = "…";
}

void ControlsScreen::Update() {
    if (listening_ < 0) {
        if (Input::GetKeyDown(kCancelKey)) gameObject().SetActive(false);  // as its Back button does
        return;
    }
    // Escape and Backspace are tested before the scan below, so neither can be assigned to a slot
    // here.
    if (Input::GetKeyDown(kCancelKey)) {
        listening_ = -1;
        prompt->text = "";
        Show();
        return;
    }
    if (Input::GetKeyDown(kClearKey)) return Finish("");
    const bool pad = listening_ % kSlots == kKeySlots;
    // If several inputs go down in one frame, the first in the list's order wins.
    for (const std::string& name : pad ? Controls::PadNames() : Controls::KeyNames())
        if (Input::GetKeyDown(pad ? Controls::kPadPrefix + name : name)) return Finish(name);
}

void ControlsScreen::Finish(const std::string& input) {
    // Dereferencing is sound because Listen accepts only slots with an action, and ShowPage ends
    // the wait whenever the page changes.
    const Action action = *ActionAt(page_, listening_ / kSlots);
    const int slot = listening_ % kSlots;
    listening_ = -1;
    // The holder is looked up before Assign changes the bindings. Empty input is left out, since
    // any number of slots may be empty and none of them is swapped.
    const std::optional<Action> holder = input.empty() ? std::nullopt : Holder(input, action, slot);
    Controls::Assign(action, slot, input);
    PlayerSettings::SaveControls();
    prompt->text = holder && *holder != action
                       ? Language::Shown(kSwappedWith) + ": " + Language::Shown(std::string(Controls::Label(*holder)))
                       : "";
    Show();
}

void ControlsScreen::ResetDefaults() {
    Controls::ResetToDefaults();
    PlayerSettings::SaveControls();
    listening_ = -1;
    if (Text* p = prompt.TryGet()) p->text = "";
    Show();
}

void ControlsScreen::Show() {
    for (int row = 0; row < kRows; ++row) {
        const std::optional<Action> action = ActionAt(page_, row);
        if (row < rows.Length()) rows[row]->SetActive(action.has_value());
        if (!action) continue;
        if (row < actionLabels.Length()) actionLabels[row]->text = std::string(Controls::Label(*action));
        // Row 2, column 1 is label 2 * 3 + 1 = 7, the same numbering Listen takes apart.
        for (int s = 0; s < kSlots; ++s)
            if (const int i = row * kSlots + s; i < slotLabels.Length())
                slotLabels[i]->text = SlotText(InputOf(*action, s), s == kKeySlots);
    }
}

GW_REGISTER(ControlsScreen) {
    type.Field("actionLabels", &ControlsScreen::actionLabels)
        .Field("slotLabels", &ControlsScreen::slotLabels)
        .Field("rows", &ControlsScreen::rows)
        .Field("prompt", &ControlsScreen::prompt)
        .Op("ShowPage", &ControlsScreen::ShowPage)
        .Op("Listen", &ControlsScreen::Listen)
        .Op("ResetDefaults", &ControlsScreen::ResetDefaults);
}

}  // namespace groundworks
