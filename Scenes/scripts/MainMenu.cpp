/*
 * Runs the menu as timed sequences over a few panels, with the saved values as the common source.
 * Start restores the time scale, applies the saved controls and cash, then launches one sequence
 * that fills in the profile and another that holds the loading panel over the menu during the ads.
 * A control choice goes through the store and back, so opening the menu and pressing a button
 * share one path. The settings and exit panels each bring up the banner when opened and take it
 * down when closed.
 */
#include "Scenes/scripts/MainMenu.h"

#include <optional>

#include "AdmobAdManager/AdmobAdManager.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/packages/vehicle/VehicleControls.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"

namespace groundworks {
namespace {

// Saved "Controlls" value -> the vehicle package's on-screen control mode.
constexpr MobileControlMode kSchemes[] = {MobileControlMode::SteeringWheel, MobileControlMode::TouchButtons,
                                          MobileControlMode::Tilt};

// Checks the stored number before it is used as an index: 0, 1 and 2 give an entry of kSchemes,
// while -1 or 3 gives no mode, and SetControlls then leaves the current one alone.
std::optional<MobileControlMode> SchemeMode(int saved) {
    if (saved < 0 || saved >= static_cast<int>(std::size(kSchemes))) return std::nullopt;
    return kSchemes[saved];
}

// The picture at `index` when there is one and a place to show it; else the scene's own.
void ShowPicture(const Ref<Image>& display, const RefList<Sprite>& pictures, int index) {
    // The index comes from saved data and may not fit the list: with 5 pictures, index 4 is the
    // last one used, and 5 or -1 changes nothing.
    if (index >= 0 && index < pictures.Length() && display) display->sprite = pictures[index];
}

AdmobAdManager& Ads() { return *AdmobAdManager::instance; }

}  // namespace

void MainMenu::Start() {
    // Must come before the sequences can progress: their waits count game time, and at scale 0 the
    // loading panel would never lift.
    Time::SetTimeScale(1);
    SetControlls();
    TotalPrice->text = std::to_string(PlayerPrefs::GetInt(SavedKeys::TotalCash, 0));
    // The two sequences overlap: the profile fills in at 0.05 s, while DelayAd keeps the panel up
    // until 2 + 4 = 6 s, so the change happens under cover.
    StartSequence(LoadSelectedData());
    StartSequence(DelayAd());
}

Sequence MainMenu::DelayAd() {
    loadingPanel->SetActive(true);
    Ads().ShowAdMobRectangleBannerBottomLeft();
    co_await Wait(kBannerSeconds);
    Ads().ShowAdmobInterstitialAd();
    co_await Wait(kInterstitialSeconds);
    Ads().HideAdmobBottomLeftBanner();
    loadingPanel->SetActive(false);
    mainmenuu->SetActive(true);
}

Sequence MainMenu::LoadSelectedData() {
    co_await Wait(kProfileDelay);
    ShowPicture(avatarDisplay, avatarSprites,
                PlayerPrefs::GetInt(SavedKeys::SelectedAvatar, SavedDefaults::SelectedAvatar));
    ShowPicture(flagDisplay, flagSprites, PlayerPrefs::GetInt(SavedKeys::SelectedFlag, SavedDefaults::SelectedFlag));
    if (usernameDisplay) usernameDisplay->text = PlayerPrefs::GetString(SavedKeys::Username, SavedDefaults::Username);
    if (ageDisplay) ageDisplay->text = std::to_string(PlayerPrefs::GetInt(SavedKeys::UserAge, 0));
}

void MainMenu::SetControlls() {
    const int saved = PlayerPrefs::GetInt(SavedKeys::Controlls, 0);
    if (std::optional<MobileControlMode> mode = SchemeMode(saved)) VehicleControls::SetMode(*mode);
    // Clearing every highlight first leaves at most one lit. A saved 1 ends with only
    // slectdImage[1] on; a value outside the list ends with none.
    for (Ref<GameObject>& highlight : slectdImage) highlight->SetActive(false);
    if (saved >= 0 && saved < slectdImage.Length()) slectdImage[saved]->SetActive(true);
}

void MainMenu::ConrollsSelection(int m_Index) {
    // Stored first because SetControlls takes no argument and reads the choice back; in the other
    // order it would apply the previous one.
    PlayerPrefs::SetInt(SavedKeys::Controlls, m_Index);
    SetControlls();
}

void MainMenu::PlayButton() { StartSequence(StartLoading()); }

// Same timing as DelayAd, but the panel is not lowered at the end: it covers the menu until the
// next scene takes over.
Sequence MainMenu::StartLoading() {
    loadingPanel->SetActive(true);
    Ads().ShowAdMobRectangleBannerBottomLeft();
    co_await Wait(kBannerSeconds);
    Ads().ShowAdmobInterstitialAd();
    co_await Wait(kInterstitialSeconds);
    Ads().HideAdmobBottomLeftBanner();
    SceneManager::LoadScene("LevelSelection");
}

void MainMenu::SettingButton() {
    SettingPanel->SetActive(true);
    // SaveButton takes this banner down, as No does for the exit panel; another way of closing the
    // panel would have to hide it too.
    Ads().ShowAdMobRectangleBannerBottomLeft();
}

void MainMenu::SaveButton() {
    SettingPanel->SetActive(false);
    Ads().HideAdmobBottomLeftBanner();
}

void MainMenu::ExitPanel() {
    exitPanel->SetActive(true);
    Ads().ShowAdMobRectangleBannerBottomLeft();
}

void MainMenu::No() {
    exitPanel->SetActive(false);
    Ads().HideAdmobBottomLeftBanner();
}

void MainMenu::Yes() { Application::Quit(); }

void MainMenu::Rewarded() {
    Ads().ShowRewardedVideoAd();
    // Paid on the press, before any ad shows; the display catches up next time the menu opens.
    PlayerData::DoubleCash();
}

void MainMenu::PP() { Application::OpenURL(privacyPolicyURL); }
void MainMenu::Mr() { Application::OpenURL(makerStoreURL); }
void MainMenu::RT() { Application::OpenURL(gameStoreURL); }

GW_REGISTER(MainMenu) {
    type.Field("loadingPanel", &MainMenu::loadingPanel)
        .Field("SettingPanel", &MainMenu::SettingPanel)
        .Field("exitPanel", &MainMenu::exitPanel)
        .Field("mainmenuu", &MainMenu::mainmenuu)
        .Field("slectdImage", &MainMenu::slectdImage)
        .Field("TotalPrice", &MainMenu::TotalPrice)
        .Field("avatarDisplay", &MainMenu::avatarDisplay)
        .Field("flagDisplay", &MainMenu::flagDisplay)
        .Field("usernameDisplay", &MainMenu::usernameDisplay)
        .Field("ageDisplay", &MainMenu::ageDisplay)
        .Field("avatarSprites", &MainMenu::avatarSprites)
        .Field("flagSprites", &MainMenu::flagSprites)
        .Field("privacyPolicyURL", &MainMenu::privacyPolicyURL)
        .Field("makerStoreURL", &MainMenu::makerStoreURL)
        .Field("gameStoreURL", &MainMenu::gameStoreURL)
        .Op("PlayButton", &MainMenu::PlayButton)
        .Op("ConrollsSelection", &MainMenu::ConrollsSelection)
        .Op("SettingButton", &MainMenu::SettingButton)
        .Op("SaveButton", &MainMenu::SaveButton)
        .Op("ExitPanel", &MainMenu::ExitPanel)
        .Op("No", &MainMenu::No)
        .Op("Yes", &MainMenu::Yes)
        .Op("Rewarded", &MainMenu::Rewarded)
        .Op("PP", &MainMenu::PP)
        .Op("Mr", &MainMenu::Mr)
        .Op("RT", &MainMenu::RT);
}

}  // namespace groundworks
