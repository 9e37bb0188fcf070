// The SDK stand-ins the game talks to: the simulated ad network (gw::ads), the consent
// service (gw::consent) and analytics (gw::analytics). Scripts include this header.
// The engine drives all three through the functions below; none keeps its own clock or thread.
#pragma once

#include <string>

#include "platform/sdk/ads/AdRequest.h"
#include "platform/sdk/ads/AdSize.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AppOpenAd.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/Network.h"
#include "platform/sdk/ads/RewardedAd.h"
#include "platform/sdk/ads/RewardedInterstitialAd.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/consent/ConsentForm.h"
#include "platform/sdk/consent/ConsentInformation.h"
#include "platform/sdk/consent/ConsentService.h"

namespace gw::sdk {

/// Delivers every SDK callback due by `realNowSeconds` (frame step 3) and stamps analytics.
void Tick(double realNowSeconds);
/// Sends consent decisions and analytics events to files in `folder`.
void SetDataFolder(const std::string& folder);
/// Reads {"ads": {...}, "consent": {...}} (either section optional). A bad file is one
/// logged error and the defaults for both.
bool LoadSettings(const std::string& path);
/// Every stand-in back to app start (see each Reset).
void Reset();

}  // namespace gw::sdk
