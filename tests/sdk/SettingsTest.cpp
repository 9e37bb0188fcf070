// Settings files of the stand-ins: values applied, and every kind of bad file reported in
// one error with the defaults in force.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SdkTestSupport.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace gw::sdk {
namespace {

// Loads JSON settings files, first through the ad network alone and then through the SDK-wide
// LoadSettings, which takes one section for ads and one for consent. Tests write a file into the
// scratch folder, load it, and check both the settings in force and the captured log. A refused
// file makes the load return false and brings the defaults back instead of keeping earlier values.
// Services and log are shared between tests, so the fixture clears them first.
class SettingsTest : public ::testing::Test {
  protected:
    std::filesystem::path folder;
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearCapture();
        folder = sdktest::ScratchFolder();
        Reset();
    }
    void TearDown() override {
        Reset();
        std::filesystem::remove_all(folder);
    }
    // Overwrites the same file on each call, so a test can load several texts in turn but only the
    // latest exists.
    std::string Write(const std::string& text) {
        const std::filesystem::path path = folder / "settings.json";
        sdktest::WriteFile(path, text);
        return path.string();
    }
};

TEST_F(SettingsTest, AdsSettingsAreReadPerFormat) {
    ads::Network& net = ads::Network::Instance();
    ASSERT_TRUE(net.LoadSettings(Write(R"({"seed": 9, "initializeLatency": 0,
        "formats": {"rewarded": {"fillRate": 0.25, "showLength": 5, "rewardType": "coins", "valueMicros": 20000}}})")));
    EXPECT_EQ(net.Settings().seed, 9u);
    EXPECT_EQ(net.Settings().initializeLatency, 0);
    const ads::FormatSettings& rewarded = net.Settings().For(ads::AdFormat::Rewarded);
    EXPECT_EQ(rewarded.fillRate, 0.25);
    EXPECT_EQ(rewarded.showLength, 5);
    EXPECT_EQ(rewarded.rewardType, "coins");
    EXPECT_EQ(rewarded.valueMicros, 20000);
    // Only the "rewarded" format was named in the file.
    EXPECT_EQ(net.Settings().For(ads::AdFormat::Interstitial).fillRate, 1.0)
        << "other formats keep the defaults";
    // A good file is loaded without a message.
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SettingsTest, ABadAdsFileIsOneErrorAndTheDefaults) {
    struct Case {
        const char* text;   // nullptr: no file at all
        const char* named;  // a fragment the error must hold
    };
    // Each text has one fault. Misspelt keys such as "sead" are refused, not ignored. The cut-off
    // text is 11 characters long, so its error is placed at column 12, just past the end.
    const Case cases[] = {
        {nullptr, "cannot be read"},
        {"{\"seed\": 3,", "not valid JSON: line 1, column 12"},
        {"[1, 2]", "must be an object"},
        {R"({"sead": 3})", "unknown key \"sead\""},
        {R"({"formats": {"popup": {}}})", "unknown format \"popup\""},
        {R"({"formats": {"banner": {"fillRate": 1.5}}})",
         "\"fillRate\" in \"banner\" is out of range"},
        {R"({"formats": {"banner": {"loadLatency": -1}}})", "out of range"},
        {R"({"formats": {"banner": {"rewardType": 3}}})", "must be a text"},
        {R"({"seed": -1})", "out of range"},
        {R"({"seed": 1.5})", "whole number"},
    };
    ads::Network& net = ads::Network::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        ads::NetworkSettings odd;
        // 77 is neither the default seed nor one used in the files, so finding 1 afterwards proves
        // that the defaults were restored and the old settings dropped.
        odd.seed = 77;
        net.Configure(odd);
        // Cleared in each round, so the count of one below belongs to this case alone.
        Log::ClearCapture();
        // Write never creates missing.json, so the first case has no file to read.
        const std::string path = c.text ? Write(c.text) : (folder / "missing.json").string();
        EXPECT_FALSE(net.LoadSettings(path));
        // ASSERT, as the checks below index the first message.
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
        EXPECT_NE(Log::Captured()[0].text.find(c.named), std::string::npos)
            << Log::Captured()[0].text;
        EXPECT_NE(Log::Captured()[0].text.find(path), std::string::npos);
        EXPECT_EQ(net.Settings().seed, 1u) << "defaults in force";
    }
}

TEST_F(SettingsTest, OneFileConfiguresAdsAndConsent) {
    ASSERT_TRUE(LoadSettings(
        Write(R"({"ads": {"seed": 4}, "consent": {"required": true, "accept": false}})")));
    EXPECT_EQ(ads::Network::Instance().Settings().seed, 4u);
    EXPECT_TRUE(consent::ConsentService::Instance().Settings().required);
    EXPECT_FALSE(consent::ConsentService::Instance().Settings().accept);

    // Only the consent section is wrong, yet the whole file is refused: the ads seed goes back to
    // 1 instead of staying 4.
    EXPECT_FALSE(LoadSettings(Write(R"({"ads": {"seed": 4}, "consent": {"required": "yes"}})")));
    // The log is not cleared between the loads of this test, so each check looks for a text of its
    // own.
    EXPECT_EQ(Log::CountContaining("\"required\" in the consent settings must be true or false"),
              1);
    EXPECT_EQ(ads::Network::Instance().Settings().seed, 1u);
    EXPECT_FALSE(consent::ConsentService::Instance().Settings().required);

    EXPECT_FALSE(LoadSettings(Write(R"({"adds": {}})")));
    EXPECT_EQ(Log::CountContaining("unknown section \"adds\""), 1);

    EXPECT_FALSE(LoadSettings(Write("{\"consent\": {\n  \"required\": tru}}")));
    EXPECT_EQ(Log::CountContaining("is not valid JSON: line 2, column"), 1) << "where the damage is";
}

}  // namespace
}  // namespace gw::sdk
