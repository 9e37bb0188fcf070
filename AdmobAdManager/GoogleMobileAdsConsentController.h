// GoogleMobileAdsConsentController: asks the consent SDK, once each time its object
// starts, to refresh the player's consent information and then to show the consent form
// if one is required. It runs on its own: it neither starts nor waits for the ad manager,
// which loads ads whatever the outcome. Errors only reach the log.
#pragma once

#include <optional>

#include "Scenes/scripts/Game.h"
#include "platform/sdk/Sdk.h"

namespace groundworks {

class GoogleMobileAdsConsentController : public Script {
    GW_TYPE(GoogleMobileAdsConsentController)
public:
    /// Asks for the consent information, once per start of the object.
    void Start() override;

private:
    void FuncStart();
    // The callbacks touch no state of the controller, so they are safe to run after its
    // object is gone: the consent SDK may answer after a scene change.
    static void OnConsentInfoUpdated(std::optional<consent::FormError> error);
    static void OnConsentFormDismissed(std::optional<consent::FormError> formError);
};

}  // namespace groundworks
