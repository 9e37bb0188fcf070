// ConsentSettings: how the consent stand-in decides. By default no consent is required.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gw::consent {

struct ConsentSettings {
    bool required = false;    // the player is where consent must be asked
    bool accept = true;       // headless answer to the form: personalised ads allowed or not
    std::string updateError;  // non-empty: every information update fails with this text
    std::string formError;    // non-empty: every form that is needed fails with this text
    double latency = 0.1;     // real seconds an information update takes
};

/// Reads settings from JSON text such as {"required": true, "accept": false}. Keys left
/// out keep their defaults. On a problem returns none and says why in `error`.
std::optional<ConsentSettings> ParseConsentSettings(std::string_view jsonText, std::string& error);

}  // namespace gw::consent
