/*
 * Gives consent statuses and form errors their text, such as "Consent error 3: late" for code 3
 * and message "late".
 */
#include "platform/sdk/consent/ConsentTypes.h"

#include <array>

namespace gw::consent {

const char* StatusName(ConsentStatus status) {
    // Indexed by the enum's value, so the order must follow ConsentStatus.
    static constexpr std::array<const char*, 4> kNames = {"Unknown", "NotRequired", "Required",
                                                          "Obtained"};
    return kNames[static_cast<std::size_t>(status)];
}

std::string FormError::ToString() const {
    return "Consent error " + std::to_string(errorCode) + ": " + message;
}

}  // namespace gw::consent
