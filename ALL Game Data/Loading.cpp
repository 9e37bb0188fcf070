#include "ALL Game Data/Loading.h"

#include "AdmobAdManager/AdmobAdManager.h"

namespace groundworks {

void Loading::Start() {
    AdmobAdManager::instance->ShowAdmobAdpativeBannerTop();
    StartSequence(DelayAd());
}

Sequence Loading::DelayAd() {
    AdLoaading->SetActive(true);
    // Game time: started while the game stands still, the overlay stays until it runs again.
    co_await Wait(kOverlaySeconds);
    Time::SetTimeScale(1);
    AdmobAdManager::instance->HideAdmobBottomLeftBanner();
    AdLoaading->SetActive(false);
}

GW_REGISTER(Loading) { type.Field("AdLoaading", &Loading::AdLoaading); }

}  // namespace groundworks
