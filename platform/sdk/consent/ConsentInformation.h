// ConsentInformation: what the game asks of the consent SDK about the player's consent.
#pragma once

#include <functional>
#include <optional>

#include "platform/sdk/consent/ConsentTypes.h"

namespace gw::consent {

class ConsentInformation {
  public:
    /// Refreshes the consent information; `onDone` gets none on success or the form error,
    /// from Tick after the update latency.
    static void Update(const ConsentRequestParameters& parameters,
                       std::function<void(std::optional<FormError>)> onDone);
    /// The same with a success and a failure callback.
    static void Update(const ConsentRequestParameters& parameters, std::function<void()> onSuccess,
                       std::function<void(const FormError&)> onFailure);
    /// As of the latest successful update (or the stored decision before any).
    static ConsentStatus GetConsentStatus();
    /// True once consent is obtained or found not required.
    static bool CanRequestAds();
};

}  // namespace gw::consent
