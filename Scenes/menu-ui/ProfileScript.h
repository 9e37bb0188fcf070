// ProfileScript: the profile screen. The player picks an avatar and a flag (stored the
// moment they are picked), types a name and sets an age (stored by the save button).
// Every profile write is made durable at once, so a profile survives the app being
// killed right after. The main menu shows what is stored here.
#pragma once

#include <string>

#include "Scenes/scripts/Game.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace groundworks {

class ProfileScript : public Script {
    GW_TYPE(ProfileScript)
public:
    static constexpr float kMaxAge = 100;  // years, the age slider's top

    RefList<Sprite> avatarSprites;      // the same pictures, in the same order, as the main menu's
    RefList<Sprite> flagSprites;        // the same pictures, in the same order, as the main menu's
    Ref<Image> selectedAvatarPreview;   // optional
    Ref<Image> selectedFlagPreview;     // optional
    Ref<InputField> usernameInput;
    Ref<Slider> ageSlider;
    Ref<Text> ageValueText;             // optional
    Ref<GameObject> Adloadingl;         // ad-loading overlay
    std::string privacyPolicyURL;       // http or https

    /// Age slider 0..100 at 0, listener on it, the stored name in the name box, the top
    /// banner, then Delay_Interstitial.
    void Start() override;
    /// Stores avatar `index` (made durable) and previews it.
    void SelectAvatar(int index);
    /// Stores flag `index` (made durable) and previews it.
    void SelectFlag(int index);
    /// Stores the name exactly as typed and the age, each made durable.
    void SaveProfile();
    /// Shows the slider's age in whole years (halves to the even year).
    void UpdateAgeValue();
    /// Starts DelayAd: overlay and rectangle banner 2 s, interstitial, 4 s.
    void Adsinter();
    /// Back to the main menu at once; an unsaved name and age are dropped.
    void Scene_Load();
    /// Opens the privacy policy in the system browser.
    void PP();

private:
    int AgeFromSlider() const;
    Sequence Delay_Interstitial();
    Sequence DelayAd();

    int selectedAge = 0;  // last age taken from the slider, years
};

}  // namespace groundworks
