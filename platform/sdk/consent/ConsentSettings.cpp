/*
 * Turns JSON text into consent settings through a table that ties each key to one member. The
 * caller gets either a whole set or none, with the reason in `error`.
 */
#include "platform/sdk/consent/ConsentSettings.h"

#include "platform/sdk/SettingsJson.h"

namespace gw::consent {

std::optional<ConsentSettings> ParseConsentSettings(std::string_view jsonText, std::string& error) {
    static const sdk::FieldTable<ConsentSettings> kFields = {
        {"required", sdk::FlagField(&ConsentSettings::required)},
        {"accept", sdk::FlagField(&ConsentSettings::accept)},
        {"updateError", sdk::TextField(&ConsentSettings::updateError)},
        {"formError", sdk::TextField(&ConsentSettings::formError)},
        {"latency", sdk::NumberField(&ConsentSettings::latency, 0.0)},
    };
    std::optional<sdk::Json> parsed = sdk::ParseJson(jsonText, error);
    if (!parsed) return std::nullopt;
    // Starts from the defaults, so {"required": true} alone still leaves `latency` at 0.1.
    ConsentSettings settings;
    error = sdk::ReadFields(*parsed, kFields, settings, "the consent settings");
    if (!error.empty()) return std::nullopt;
    return settings;
}

}  // namespace gw::consent
