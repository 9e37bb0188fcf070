#include "Scenes/menu-ui/DisplaySettings.h"

#include <array>

#include "platform/host/DisplayKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace groundworks {
namespace {

struct Option {
    const char* key;
    int byDefault;
    const char* name;  // what the label says before ": on" or ": off"
};

constexpr std::array<Option, DisplaySettings::kOptions> kOptionTable = {{
    {DisplayKeys::Fullscreen, DisplayKeys::FullscreenDefault, "Full screen"},
    {DisplayKeys::Vsync, DisplayKeys::VsyncDefault, "Vsync"},
    {DisplayKeys::ShowFps, DisplayKeys::ShowFpsDefault, "Frame rate"},
}};

}  // namespace

void DisplaySettings::Start() { ShowLabels(); }

bool DisplaySettings::IsOn(int option) {
    const Option& o = kOptionTable.at(static_cast<size_t>(option));
    return PlayerPrefs::GetInt(o.key, o.byDefault) == 1;
}

void DisplaySettings::Toggle(int option) {
    if (option < 0 || option >= kOptions) {
        Log::Error("DisplaySettings: no option " + std::to_string(option) + " (0 full screen, 1 vsync, 2 frame rate)");
        return;
    }
    PlayerPrefs::SetInt(kOptionTable[static_cast<size_t>(option)].key, IsOn(option) ? 0 : 1);
    ShowLabels();
}

void DisplaySettings::ShowLabels() {
    for (int i = 0; i < kOptions && i < labels.Length(); ++i)
        labels[i]->text = std::string(kOptionTable[static_cast<size_t>(i)].name) + (IsOn(i) ? ": on" : ": off");
}

GW_REGISTER(DisplaySettings) {
    type.Field("labels", &DisplaySettings::labels).Op("Toggle", &DisplaySettings::Toggle);
}

}  // namespace groundworks
