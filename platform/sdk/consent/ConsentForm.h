// ConsentForm: the consent form, loaded and shown only when the player's consent is needed.
#pragma once

#include <functional>
#include <optional>

#include "platform/sdk/consent/ConsentTypes.h"

namespace gw::consent {

class ConsentForm {
  public:
    /// Shows the form if consent is required; `onDismissed` runs from Tick once it is
    /// answered, or at once (next Tick) when no form is needed, with none or the form error.
    static void LoadAndShowConsentFormIfRequired(
        std::function<void(std::optional<FormError>)> onDismissed);
};

}  // namespace gw::consent
