// Plain values the simulated ad network hands to the game: formats, errors and response
// information with a text form, ad values, rewards and the initialisation status.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace gw::ads {

enum class AdFormat { Banner, Interstitial, AppOpen, Rewarded, RewardedInterstitial };
inline constexpr int kAdFormatCount = 5;

/// The format's key in settings files and response texts: "banner", "interstitial",
/// "appOpen", "rewarded", "rewardedInterstitial".
std::string_view FormatName(AdFormat format);

/// Error codes carried by AdError and LoadAdError.
enum class AdErrorCode : int {
    InternalError = 0,     // a simulated failure to show
    InvalidRequest = 1,    // a malformed ad unit identifier
    NoFill = 3,            // the network had no ad for the request
    AdReused = 4,          // the ad was shown already
    AdDestroyed = 5,       // the ad was destroyed, or belongs to a network since reset
    AdAlreadyShowing = 6,  // another full-screen ad is on screen
};

/// Why a full-screen ad could not be shown.
struct AdError {
    int code = 0;         // an AdErrorCode value
    std::string message;  // one sentence for the log
    std::string domain = "gw.ads";
    /// "Code: <code>, Domain: <domain>, Message: <message>".
    std::string ToString() const;
};

/// Why a load failed. Same fields and text form as AdError.
struct LoadAdError : AdError {};

/// What the network answered a request with.
struct ResponseInfo {
    std::string responseId;        // unique per request within a run, e.g. "interstitial-3"
    std::string adapterClassName;  // the adapter that filled it
    std::string adUnitId;
    double latency = 0;  // real seconds the load took
    /// One line naming the response id, adapter, ad unit and latency; empty fields when none.
    std::string ToString() const;
};

/// Revenue reported by a paid event.
struct AdValue {
    std::int64_t value = 0;    // in micros of the currency (1000000 = one unit)
    std::string currencyCode;  // ISO 4217, e.g. "USD"
};

/// What a rewarded format grants when watched.
struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int latencyMillis = 0;
};

/// Passed to the initialisation callback: one entry per adapter, keyed by class name.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
    const std::map<std::string, AdapterStatus>& GetAdapterStatusMap() const {
        return adapterStatusMap;
    }
};

/// What a filled request hands to the new ad object. Only the network makes one, so ads
/// come from loads alone.
class AdResponse {
  public:
    const ResponseInfo& Info() const { return info_; }
    std::uint64_t Generation() const { return generation_; }

  private:
    friend class Network;
    AdResponse(ResponseInfo info, std::uint64_t generation)
        : info_(std::move(info)), generation_(generation) {}
    ResponseInfo info_;
    std::uint64_t generation_ = 0;
};

/// The name every simulated response and adapter status carries.
inline constexpr std::string_view kAdapterClassName = "gw.ads.SimulatedNetwork";

}  // namespace gw::ads
