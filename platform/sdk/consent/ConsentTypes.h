// The values the consent stand-in exchanges with the game: request parameters, the
// consent status and form errors with a text form.
#pragma once

#include <string>

namespace gw::consent {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;  // true: the user is treated as a child, no form
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

/// "Unknown", "NotRequired", "Required", "Obtained".
const char* StatusName(ConsentStatus status);

enum class FormErrorCode : int {
    InternalError = 1,
    InfoUpdateFailed = 2,  // the consent information could not be refreshed
    NotUpdated = 3,        // a form was asked for before a successful update
    FormLoadFailed = 4,    // the form could not be loaded or shown
    FormAlreadyShowing = 5,
};

struct FormError {
    int errorCode = 0;  // a FormErrorCode value
    std::string message;
    /// "Consent error <code>: <message>".
    std::string ToString() const;
};

}  // namespace gw::consent
