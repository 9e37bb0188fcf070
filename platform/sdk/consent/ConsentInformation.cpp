/*
 * Forwards the game's consent calls to the shared ConsentService and keeps no state of its own.
 * The Update with two callbacks is folded into the service's single callback, which tells success
 * from failure by whether an error is present.
 */
#include "platform/sdk/consent/ConsentInformation.h"

#include "platform/sdk/consent/ConsentService.h"

namespace gw::consent {

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onDone) {
    ConsentService::Instance().Update(parameters, std::move(onDone));
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void()> onSuccess,
                                std::function<void(const FormError&)> onFailure) {
    ConsentService::Instance().Update(
        parameters, [onSuccess = std::move(onSuccess),
                     onFailure = std::move(onFailure)](std::optional<FormError> error) {
            // Either callback may be empty. Each test pairs a callback with its own outcome, so a
            // missing failure handler drops the error and never leads to onSuccess.
            if (error && onFailure)
                onFailure(*error);
            else if (!error && onSuccess)
                onSuccess();
        });
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    return ConsentService::Instance().Status();
}

bool ConsentInformation::CanRequestAds() {
    return ConsentService::Instance().CanRequestAds();
}

}  // namespace gw::consent
