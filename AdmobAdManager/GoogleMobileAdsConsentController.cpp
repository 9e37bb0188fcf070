#include "AdmobAdManager/GoogleMobileAdsConsentController.h"

#include "platform/sdk/SdkSystem.h"

namespace groundworks {

void GoogleMobileAdsConsentController::Start() {
    world().System<SdkSystem>();  // the consent SDK answers only through the frame's event step
    FuncStart();
}

void GoogleMobileAdsConsentController::FuncStart() {
    consent::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    consent::ConsentInformation::Update(parameters, &GoogleMobileAdsConsentController::OnConsentInfoUpdated);
}

void GoogleMobileAdsConsentController::OnConsentInfoUpdated(std::optional<consent::FormError> error) {
    if (error) {
        Log::Error(error->ToString());
        return;
    }
    consent::ConsentForm::LoadAndShowConsentFormIfRequired(&GoogleMobileAdsConsentController::OnConsentFormDismissed);
}

void GoogleMobileAdsConsentController::OnConsentFormDismissed(std::optional<consent::FormError> formError) {
    // Logged whether or not a form was shown: the callback also runs when none was needed.
    Log::Info("Consent form Required");
    if (formError) Log::Error(formError->ToString());
}

GW_REGISTER(GoogleMobileAdsConsentController) {}

}  // namespace groundworks
