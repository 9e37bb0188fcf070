/*
 * Passes the engine's tick, data folder, settings and reset calls on to the ad network, the
 * consent service and analytics, and holds no state of its own. Settings are parsed into a local
 * Sections first and reach the services only after the whole file has been judged.
 */
#include "platform/sdk/Sdk.h"

#include "platform/core/Log.h"
#include "platform/sdk/SettingsJson.h"

namespace gw::sdk {

namespace {

struct Sections {
    ads::NetworkSettings ads;
    consent::ConsentSettings consent;
};

// Why `json` is not a good settings file, or empty; fills `out` on success.
std::string ReadSections(const Json& json, Sections& out) {
    if (!json.is_object()) return "must hold an object";
    for (const auto& [key, value] : json.items()) {
        std::string error;
        if (key == "ads") {
            std::optional<ads::NetworkSettings> s = ads::ParseNetworkSettings(value.dump(), error);
            if (s) out.ads = *s;
        } else if (key == "consent") {
            std::optional<consent::ConsentSettings> s =
                consent::ParseConsentSettings(value.dump(), error);
            if (s) out.consent = *s;
        } else {
            error = "has an unknown section \"" + key + "\"";
        }
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace

void Tick(double realNowSeconds) {
    // An exception that leaves this tick skips the two below it for this call.
    ads::Network::Instance().Tick(realNowSeconds);
    consent::ConsentService::Instance().Tick(realNowSeconds);
    analytics::Analytics::Tick(realNowSeconds);
}

void SetDataFolder(const std::string& folder) {
    consent::ConsentService::Instance().SetDataFolder(folder);
    analytics::Analytics::SetDataFolder(folder);
}

bool LoadSettings(const std::string& path) {
    std::string error;
    Sections sections;
    std::optional<Json> json = ReadJsonFile(path, error);
    if (json) error = ReadSections(*json, sections);
    if (!json || !error.empty()) {
        Log::Error("SDK: settings file \"" + path + "\" " + error + "; using the default settings");
        // One section may already be filled when the other fails, so both are put back to
        // defaults.
        sections = Sections{};
    }
    ads::Network::Instance().Configure(sections.ads);
    consent::ConsentService::Instance().Configure(sections.consent);
    // False still means both services were configured, with the defaults.
    return json && error.empty();
}

void Reset() {
    ads::Network::Instance().Reset();
    consent::ConsentService::Instance().Reset();
    analytics::Analytics::Reset();
}

}  // namespace gw::sdk
