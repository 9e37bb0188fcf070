/*
 * Builds the text forms of formats, errors and responses.
 */
#include "platform/sdk/ads/AdTypes.h"

#include <array>
#include <cstdio>

namespace gw::ads {

std::string_view FormatName(AdFormat format) {
    // Indexed by the enum's value: a new format needs its name at the same place here.
    static constexpr std::array<std::string_view, kAdFormatCount> kNames = {
        "banner", "interstitial", "appOpen", "rewarded", "rewardedInterstitial"};
    return kNames[static_cast<std::size_t>(format)];
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
    char latencyText[32];
    // Three decimals, so 0.5 prints as 0.500; std::to_string would give six.
    std::snprintf(latencyText, sizeof latencyText, "%.3f", latency);
    return "Response ID: " + responseId + ", Adapter: " + adapterClassName +
           ", Ad unit: " + adUnitId + ", Latency: " + latencyText + " s";
}

}  // namespace gw::ads
