// NetworkSettings: how the simulated ad network behaves, per format, with the seed that
// makes a run reproducible. Defaults (no file): every request fills after 0.5 s and a
// full-screen ad stays up for 3 s.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/ads/AdTypes.h"

namespace gw::ads {

struct FormatSettings {
    double fillRate = 1.0;         // share of well-formed requests that get an ad, 0..1
    double loadLatency = 0.5;      // real seconds from a request to its callback
    double showLength = 3.0;       // real seconds a full-screen ad stays up if not closed
    double showFailureRate = 0.0;  // share of shows that fail to open, 0..1
    double rewardAfter = -1.0;     // real seconds into a rewarded show when the reward is
                                   // earned; negative or beyond showLength: at showLength
    std::string rewardType = "Reward";
    double rewardAmount = 10.0;
    std::int64_t valueMicros = 1000;  // paid event value, in micros of currencyCode
    std::string currencyCode = "USD";
};

struct NetworkSettings {
    std::uint32_t seed = 1;          // same seed and same calls: same fills and failures
    double initializeLatency = 0.2;  // real seconds from Initialize to its callback
    std::array<FormatSettings, kAdFormatCount> formats{};

    FormatSettings& For(AdFormat format) { return formats[static_cast<std::size_t>(format)]; }
    const FormatSettings& For(AdFormat format) const {
        return formats[static_cast<std::size_t>(format)];
    }
};

/// Reads settings from JSON text such as
/// {"seed": 7, "initializeLatency": 0.2, "formats": {"interstitial": {"fillRate": 0.5}}}.
/// Keys left out keep their defaults. On a problem returns none and says why in `error`.
std::optional<NetworkSettings> ParseNetworkSettings(std::string_view jsonText, std::string& error);

}  // namespace gw::ads
