/*
 * Hands the request to the shared ConsentService, which decides whether a form is needed and runs
 * the callback later.
 */
#include "platform/sdk/consent/ConsentForm.h"

#include "platform/sdk/consent/ConsentService.h"

namespace gw::consent {

void ConsentForm::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<FormError>)> onDismissed) {
    ConsentService::Instance().LoadAndShowIfRequired(std::move(onDismissed));
}

}  // namespace gw::consent
