/*
 * Runs the profile screen on top of the player preferences. Start wires the age slider to
 * UpdateAgeValue and fills the name box; from then on the avatar and flag pickers write their
 * index straight to the store, while the name and age wait for SaveProfile. Two timed sequences
 * cover the screen with the ad overlay, one started on entry and one through Adsinter. The slider
 * is the source of the age, and selectedAge just keeps the last reading.
 */
#include "Scenes/menu-ui/ProfileScript.h"

#include "AdmobAdManager/AdmobAdManager.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"

namespace groundworks {

void ProfileScript::Start() {
    ageSlider->SetMinValue(0);
    ageSlider->SetMaxValue(kMaxAge);
    // Set before the listener below is added, so this first value does not go through
    // UpdateAgeValue; the age text keeps its scene content until a later change.
    ageSlider->SetValue(0);
    // The listener holds a Ref and checks TryGet, so a slider change after this script is gone
    // does nothing.
    const Ref<ProfileScript> self = SelfRef<ProfileScript>();
    ageSlider->onValueChanged.AddListener([self] {
        if (ProfileScript* profile = self.TryGet()) profile->UpdateAgeValue();
    });
    // The name box starts with the stored name, so that saving a new avatar does not wipe it.
    usernameInput->SetTextWithoutNotify(PlayerPrefs::GetString(SavedKeys::Username, ""));
    AdmobAdManager::instance->ShowAdmobAdpativeBannerTop();
    StartSequence(Delay_Interstitial());
}

void ProfileScript::SelectAvatar(int index) {
    PlayerPrefs::SetInt(SavedKeys::SelectedAvatar, index);
    PlayerPrefs::Save();
    // The stored number is a position in avatarSprites, so reordering that list changes which
    // picture an existing save shows.
    if (selectedAvatarPreview) selectedAvatarPreview->sprite = avatarSprites[index];
}

void ProfileScript::SelectFlag(int index) {
    PlayerPrefs::SetInt(SavedKeys::SelectedFlag, index);
    PlayerPrefs::Save();
    if (selectedFlagPreview) selectedFlagPreview->sprite = flagSprites[index];
}

// Whole years, a value exactly between two going to the even one (12.5 -> 12, 13.5 -> 14).
int ProfileScript::AgeFromSlider() const { return Mathf::RoundToInt(ageSlider->value()); }

void ProfileScript::UpdateAgeValue() {
    if (!ageValueText) return;
    selectedAge = AgeFromSlider();
    ageValueText->text = std::to_string(selectedAge);
}

void ProfileScript::SaveProfile() {
    const std::string name = usernameInput->text();  // as typed: may be empty
    // Read from the slider again, because UpdateAgeValue returns before touching selectedAge when
    // there is no age text.
    selectedAge = AgeFromSlider();
    PlayerPrefs::SetString(SavedKeys::Username, name);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt(SavedKeys::UserAge, selectedAge);
    PlayerPrefs::Save();
}

void ProfileScript::Adsinter() { StartSequence(DelayAd()); }

void ProfileScript::Scene_Load() { SceneManager::LoadScene("MainMenu"); }

void ProfileScript::PP() { Application::OpenURL(privacyPolicyURL); }

Sequence ProfileScript::Delay_Interstitial() {
    // Shows just the rectangle banner, for 2 s under the overlay; the interstitial is requested in
    // DelayAd.
    Adloadingl->SetActive(true);
    AdmobAdManager::instance->ShowAdMobRectangleBannerBottomLeft();
    co_await Wait(2);
    AdmobAdManager::instance->HideAdmobBottomLeftBanner();
    Adloadingl->SetActive(false);
}

Sequence ProfileScript::DelayAd() {
    Adloadingl->SetActive(true);
    AdmobAdManager::instance->ShowAdMobRectangleBannerBottomLeft();
    co_await Wait(2);
    // Overlay and banner stay up around the interstitial, 2 s before the request and 4 s after it,
    // 6 s in all.
    AdmobAdManager::instance->ShowAdmobInterstitialAd();
    co_await Wait(4);
    AdmobAdManager::instance->HideAdmobBottomLeftBanner();
    Adloadingl->SetActive(false);
}

GW_REGISTER(ProfileScript) {
    type.Field("avatarSprites", &ProfileScript::avatarSprites)
        .Field("flagSprites", &ProfileScript::flagSprites)
        .Field("selectedAvatarPreview", &ProfileScript::selectedAvatarPreview)
        .Field("selectedFlagPreview", &ProfileScript::selectedFlagPreview)
        .Field("usernameInput", &ProfileScript::usernameInput)
        .Field("ageSlider", &ProfileScript::ageSlider)
        .Field("ageValueText", &ProfileScript::ageValueText)
        .Field("Adloadingl", &ProfileScript::Adloadingl)
        .Field("privacyPolicyURL", &ProfileScript::privacyPolicyURL)
        .Op("SelectAvatar", &ProfileScript::SelectAvatar)
        .Op("SelectFlag", &ProfileScript::SelectFlag)
        .Op("SaveProfile", &ProfileScript::SaveProfile)
        .Op("UpdateAgeValue", &ProfileScript::UpdateAgeValue)
        .Op("Adsinter", &ProfileScript::Adsinter)
        .Op("Scene_Load", &ProfileScript::Scene_Load)
        .Op("PP", &ProfileScript::PP);
}

}  // namespace groundworks
