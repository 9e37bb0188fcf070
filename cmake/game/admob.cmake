# Ads, consent and analytics: the ad manager, the consent controller, analytics events.
list(APPEND GW_GAME_SOURCES
  AdmobAdManager/AdmobAdManager.cpp
  AdmobAdManager/GoogleMobileAdsConsentController.cpp
  AdmobAdManager/firebaseAnalyticsLogEvent.cpp)
