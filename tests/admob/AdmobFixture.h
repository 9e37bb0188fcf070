// A headless World with the SDK stand-ins at app start, and helpers to build the ad
// manager the way a scene load does (fields set before it wakes) and to read what the
// simulated network was asked for and shows.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AdmobAdManager/AdmobAdManager.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkSystem.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {

using groundworks::AdmobAdManager;

inline constexpr const char* kOwnUnit = "ca-app-pub-1111111111111111/2222222222";

/// A full-screen format as the tests drive it: what enables its loads and which
/// registered operations load and show it.
struct FullScreenFormat {
    const char* name;  // for test names
    ads::AdFormat format;
    const char* loadOp;
    const char* showOp;
    const char* ignoredLine;  // logged when a request arrives while another show is busy
    const char* closedLine;   // logged when its ad closes
    void (*enable)(AdmobAdManager&);
};

inline void PrintTo(const FullScreenFormat& format, std::ostream* out) { *out << format.name; }

inline const std::vector<FullScreenFormat>& FullScreenFormats() {
    static const std::vector<FullScreenFormat> formats = {
        {"Interstitial", ads::AdFormat::Interstitial, "LoadInterstitialAd", "ShowAdmobInterstitialAd",
         "Interstitial ad request ignored: another full-screen ad is waiting or on screen.", "intersitial ad closed",
         [](AdmobAdManager&) {}},
        {"Rewarded", ads::AdFormat::Rewarded, "LoadRewardedAd", "ShowRewardedVideoAd",
         "Rewarded ad request ignored: another full-screen ad is waiting or on screen.",
         "Rewarded ad full screen content closed.",
         [](AdmobAdManager& m) { m.wantToShowVideoAd = true; }},
        {"RewardedInterstitial", ads::AdFormat::RewardedInterstitial, "LoadRewardedInterstitialAd",
         "ShowRewardedInterstitialAd",
         "Rewarded interstitial ad request ignored: another full-screen ad is waiting or on screen.",
         "Rewarded interstitial ad full screen content closed.",
         [](AdmobAdManager& m) { m.wantToShowRewardedInterstitialAd = true; }},
    };
    return formats;
}

class AdmobFixture : public WorldFixture {
protected:
    AdmobFixture() {
        sdk::Reset();
        net.SetAutoClose(true);
    }
    ~AdmobFixture() override { sdk::Reset(); }

    /// Changes the network's settings (before anything is loaded: it reseeds).
    void Configure(const std::function<void(ads::NetworkSettings&)>& change) {
        ads::NetworkSettings s = net.Settings();
        change(s);
        net.Configure(s);
    }

    /// A manager on its own object, fields set by `configure` before it wakes.
    AdmobAdManager& MakeManager(const std::function<void(AdmobAdManager&)>& configure = {}) {
        World::WakeBatch batch(world);
        AdmobAdManager& m = world.CreateObject("AdmobAdManager").AddComponent<AdmobAdManager>();
        if (configure) configure(m);
        return m;
    }

    /// Sets a registered field as a scene file would.
    static void SetField(Component& c, const char* name, FieldValue value) {
        TypeRegistry::Instance().Find(c.TypeName())->FindField(name)->set(c, value);
    }
    static FieldValue GetField(const Component& c, const char* name) {
        return TypeRegistry::Instance().Find(c.TypeName())->FindField(name)->get(c);
    }
    static void SetBannerIds(AdmobAdManager& m, const std::vector<std::string>& ids) {
        FieldValue::ListValue list(ids.begin(), ids.end());
        SetField(m, "admobBannerIds", list);
    }
    /// Calls a registered operation by name, as a scene binding or automation does.
    static void Call(AdmobAdManager& m, const std::string& op) {
        ASSERT_TRUE(TypeRegistry::Instance().Call(m.gameObject(), &m, op, {})) << op;
    }

    /// SDK initialisation (0.2 s) and the preloads (0.5 s) are over.
    void Preload() { Seconds(1); }

    /// Ad unit identifiers of the requests the network received for `format`, oldest first.
    std::vector<std::string> Requested(ads::AdFormat format) const {
        std::vector<std::string> ids;
        for (const ads::RequestRecord& r : net.RequestLog())
            if (r.format == format) ids.push_back(r.adUnitId);
        return ids;
    }
    std::vector<ads::AdFormat> RequestedFormats() const {
        std::vector<ads::AdFormat> formats;
        for (const ads::RequestRecord& r : net.RequestLog()) formats.push_back(r.format);
        return formats;
    }
    /// The format of the full-screen ad on screen, if any.
    std::optional<ads::AdFormat> OnScreen() const {
        std::optional<ads::FullScreenSnapshot> shown = net.Snapshot().fullScreen;
        return shown ? std::optional<ads::AdFormat>(shown->format) : std::nullopt;
    }

    static std::vector<std::string> Lines(LogLevel level) {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Captured())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Captured()) out.push_back(l.text);
        return out;
    }

    /// A manager with `format` enabled (and showLoadingAdsPanel as given), preloaded.
    AdmobAdManager& ReadyWith(const FullScreenFormat& format, bool panel = false) {
        AdmobAdManager& m = MakeManager([&](AdmobAdManager& m) {
            format.enable(m);
            m.showLoadingAdsPanel = panel;
        });
        Preload();
        return m;
    }
    void SetFormat(ads::AdFormat format, const std::function<void(ads::FormatSettings&)>& change) {
        Configure([&](ads::NetworkSettings& s) { change(s.For(format)); });
    }

    ads::Network& net = ads::Network::Instance();
};

}  // namespace gw::test
