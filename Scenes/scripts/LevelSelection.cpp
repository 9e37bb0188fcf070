/*
 * Both choices follow one pattern: a press stores its number in a static, then starts a sequence
 * that raises an overlay and waits before moving on. A mode press ends in a panel swap within this
 * scene; a level press ends by loading another scene, so its number has to live outside this
 * object. Saved results are read only in Start, so the buttons reflect them as of the moment the
 * scene opened.
 */
#include "Scenes/scripts/LevelSelection.h"

#include <string>

#include "AdmobAdManager/AdmobAdManager.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"

namespace groundworks {

GW_PROCESS_RESET(LevelSelection) {
    LevelSelection::LevelNO = 0;
    LevelSelection::ModeNo = 0;
}
GW_PROCESS_VALUE("LevelSelection.LevelNO", LevelSelection::LevelNO);
GW_PROCESS_VALUE("LevelSelection.ModeNo", LevelSelection::ModeNo);

void LevelSelection::Start() {
    Screen::SetSleepTimeout(Screen::NeverSleep);
    // The sequences wait in game time, so a scale of 0 carried over from a paused game would leave
    // their overlays up for good.
    Time::SetTimeScale(1);
    const std::string cash = std::to_string(PlayerPrefs::GetInt(SavedKeys::TotalCash, 0));
    TotalPrice->text = cash;
    TotalPrice1->text = cash;
    UnlockCompletedLevels();
    AdmobAdManager::instance->HideAdmobBottomLeftBanner();
}

// Only ever opens: a button the scene left open stays open whatever the store says.
void LevelSelection::UnlockCompletedLevels() {
    for (int i = 0; i < LevelButtons.Length(); ++i) {
        // Button and key share the index: a saved 1 for level 2 opens LevelButtons[2], while a
        // level with no saved value reads 0 and is skipped.
        if (PlayerPrefs::GetInt(PlayerData::LevelKey(i), 0) != 1) continue;
        GameObject& button = *LevelButtons[i];
        Ref<Button> widget = button.GetRef<Button>();
        widget.SetLabel("LevelButtons' Button");
        widget->interactable = true;
        // The lock is found by position, so another child placed ahead of it in the scene would be
        // hidden instead.
        button.transform().GetChild(0)->gameObject().SetActive(false);
    }
}

void LevelSelection::SelectMode(int Mode) {
    ModeNo = Mode;
    StartSequence(ModeLoading());
}

Sequence LevelSelection::ModeLoading() {
    loadingM2L->SetActive(true);
    co_await Wait(kModeSeconds);
    // Nothing waits between these switches, so the panels change over in one go, with the overlay
    // lifted last.
    levelSelection->SetActive(true);
    ModeSelection->SetActive(false);
    loadingM2L->SetActive(false);
    AdmobAdManager::instance->HideAdmobBottomLeftBanner();
}

void LevelSelection::SelectLevel(int Level) {
    LevelNO = Level;
    StartSequence(loadinggo());
}

Sequence LevelSelection::loadinggo() {
    loading->SetActive(true);
    AdmobAdManager::instance->ShowAdMobRectangleBannerBottomLeft();
    co_await Wait(2);
    // Nothing here waits on the ad itself: the scene loads at 2 + 4 = 6 s of game time either way.
    AdmobAdManager::instance->ShowAdmobInterstitialAd();
    co_await Wait(4);
    // The rectangle banner stays up: the gameplay scene's loading overlay takes it down.
    SceneManager::LoadScene("GamePlay");
}

void LevelSelection::BackToMode() {
    ModeSelection->SetActive(true);
    levelSelection->SetActive(false);
    AdmobAdManager::instance->HideAdmobBottomLeftBanner();
}

void LevelSelection::ModeSelectback() { SceneManager::LoadScene("MainMenu"); }

GW_REGISTER(LevelSelection) {
    type.Field("LevelButtons", &LevelSelection::LevelButtons)
        .Field("loading", &LevelSelection::loading)
        .Field("ModeSelection", &LevelSelection::ModeSelection)
        .Field("levelSelection", &LevelSelection::levelSelection)
        .Field("loadingM2L", &LevelSelection::loadingM2L)
        .Field("TotalPrice", &LevelSelection::TotalPrice)
        .Field("TotalPrice1", &LevelSelection::TotalPrice1)
        .Op("SelectMode", &LevelSelection::SelectMode)
        .Op("SelectLevel", &LevelSelection::SelectLevel)
        .Op("BackToMode", &LevelSelection::BackToMode)
        .Op("ModeSelectback", &LevelSelection::ModeSelectback)
        .Op("ModeLoading", &LevelSelection::ModeLoading)
        .Op("loadinggo", &LevelSelection::loadinggo);
}

}  // namespace groundworks
