/*
 * Turns JSON text into NetworkSettings through two field tables that tie each key to a reader for
 * one member and its bounds. ParseNetworkSettings runs the top-level table, whose "formats" entry
 * is ReadFormats, which applies the per-format table to one slot of the formats array. Problems
 * travel back up as text, with an empty string for success, and a problem anywhere discards the
 * whole result.
 */
#include "platform/sdk/ads/NetworkSettings.h"

#include "platform/sdk/SettingsJson.h"

namespace gw::ads {

namespace {

using sdk::Json;

const sdk::FieldTable<FormatSettings>& FormatFields() {
    // Negative values must get through for rewardAfter, where they mean "at showLength", hence its
    // floor of -1e300 instead of 0.
    static const sdk::FieldTable<FormatSettings> kTable = {
        {"fillRate", sdk::NumberField(&FormatSettings::fillRate, 0.0, 1.0)},
        {"loadLatency", sdk::NumberField(&FormatSettings::loadLatency, 0.0)},
        {"showLength", sdk::NumberField(&FormatSettings::showLength, 0.0)},
        {"showFailureRate", sdk::NumberField(&FormatSettings::showFailureRate, 0.0, 1.0)},
        {"rewardAfter", sdk::NumberField(&FormatSettings::rewardAfter, -1e300)},
        {"rewardType", sdk::TextField(&FormatSettings::rewardType)},
        {"rewardAmount", sdk::NumberField(&FormatSettings::rewardAmount, -1e300)},
        {"valueMicros", sdk::IntegerField(&FormatSettings::valueMicros, 0, INT64_MAX)},
        {"currencyCode", sdk::TextField(&FormatSettings::currencyCode)},
    };
    return kTable;
}

std::string ReadFormats(const Json& v, NetworkSettings& out) {
    if (!v.is_object()) return "must be an object";
    for (const auto& [key, value] : v.items()) {
        int index = -1;
        // The index found is the enum value, the same one NetworkSettings::For uses to pick a
        // slot.
        for (int f = 0; f < kAdFormatCount; ++f)
            if (FormatName(static_cast<AdFormat>(f)) == key) index = f;
        if (index < 0) return "names an unknown format \"" + key + "\"";
        // Formats read before a failing one stay written in `out`; ParseNetworkSettings then drops
        // that object.
        std::string problem =
            sdk::ReadFields(value, FormatFields(), out.formats[index], "\"" + key + "\"");
        if (!problem.empty()) return "has " + problem;
    }
    return {};
}

const sdk::FieldTable<NetworkSettings>& NetworkFields() {
    static const sdk::FieldTable<NetworkSettings> kTable = {
        {"seed", sdk::IntegerField(&NetworkSettings::seed, 0, UINT32_MAX)},
        {"initializeLatency", sdk::NumberField(&NetworkSettings::initializeLatency, 0.0)},
        {"formats", ReadFormats},
    };
    return kTable;
}

}  // namespace

std::optional<NetworkSettings> ParseNetworkSettings(std::string_view jsonText, std::string& error) {
    std::optional<Json> parsed = sdk::ParseJson(jsonText, error);
    if (!parsed) return std::nullopt;
    NetworkSettings settings;
    // This overwrites `error`, so it is empty after a success.
    error = sdk::ReadFields(*parsed, NetworkFields(), settings, "the ads settings");
    if (!error.empty()) return std::nullopt;
    return settings;
}

}  // namespace gw::ads
