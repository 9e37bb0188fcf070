// Analytics events as the game's event class sends them: one JSON line each, parameters in
// the order given, kept in memory with or without a data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace gw::analytics {
namespace {

// Drives the static Analytics functions and compares their two outputs: the event list in memory
// and the lines of analytics.jsonl in the scratch folder. That state outlives a single test, so
// the fixture clears it on both sides of each one. A test that wants a file must call
// SetDataFolder before its first LogEvent.
class AnalyticsTest : public ::testing::Test {
  protected:
    std::filesystem::path folder;
    void SetUp() override {
        Log::SetEcho(false);
        // The last test counts captured messages, so leftovers from an earlier test would falsify
        // it.
        Log::ClearCapture();
        folder = sdktest::ScratchFolder();
        Analytics::SetDataFolder("");
        Analytics::Reset();
    }
    void TearDown() override {
        // Analytics lets go of the folder before it is deleted below.
        Analytics::SetDataFolder("");
        Analytics::Reset();
        std::filesystem::remove_all(folder);
    }
};

TEST_F(AnalyticsTest, EachEventIsOneLineWithItsParametersInOrder) {
    Analytics::SetDataFolder(folder.string());
    // Sets the time that the three events below carry.
    Analytics::Tick(2.5);
    Analytics::LogEvent("app_start");
    Analytics::LogEvent("level_end",
                        {{"level", "3"}, {"cash", "500"}, {"avg", "1.25"}, {"a", "quote \" here"}});
    // An explicit empty list is written as "parameters":[], while "app_start", logged without a
    // list, has no such key.
    Analytics::LogEvent("empty", {});
    const std::vector<std::string> expected = {
        R"({"name":"app_start","time":2.5})",
        R"({"name":"level_end","parameters":[{"name":"level","value":"3"},{"name":"cash","value":"500"},)"
        R"({"name":"avg","value":"1.25"},{"name":"a","value":"quote \" here"}],"time":2.5})",
        R"({"name":"empty","parameters":[],"time":2.5})",
    };
    EXPECT_EQ(sdktest::ReadLines(folder / "analytics.jsonl"), expected);
    // ASSERT, because the indexing below needs the entries to exist.
    ASSERT_EQ(Analytics::Events().size(), 3u);
    EXPECT_FALSE(Analytics::Events()[0].parameters);
    EXPECT_EQ(Analytics::Events()[1].parameters->at(1).name, "cash");
}

TEST_F(AnalyticsTest, LinesAreAppendedAcrossRuns) {
    Analytics::SetDataFolder(folder.string());
    Analytics::LogEvent("first");
    // Reset empties the memory but keeps the file and the folder setting, so the result is two
    // lines and one event.
    Analytics::Reset();
    Analytics::LogEvent("second");
    EXPECT_EQ(sdktest::ReadLines(folder / "analytics.jsonl").size(), 2u);
    EXPECT_EQ(Analytics::Events().size(), 1u);
}

TEST_F(AnalyticsTest, WithoutAFolderEventsStayInMemory) {
    Analytics::LogEvent("menu_open", {{"screen", "MainMenu"}});
    ASSERT_EQ(Analytics::Events().size(), 1u);
    // No Tick has run since Reset, hence 0.0.
    EXPECT_EQ(
        Analytics::ToJsonLine(Analytics::Events()[0]),
        R"({"name":"menu_open","parameters":[{"name":"screen","value":"MainMenu"}],"time":0.0})");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(AnalyticsTest, BrokenTextIsWrittenNotThrown) {
    Analytics::SetDataFolder(folder.string());
    // Neither text is valid UTF-8: 0xff never occurs in it, and 0xc3 lacks its second byte.
    Analytics::LogEvent(std::string("bad\xff") + "name", {{"k", "\xc3"}});
    EXPECT_EQ(sdktest::ReadLines(folder / "analytics.jsonl").size(), 1u);
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsReportedOnce) {
    // A path below a regular file cannot be opened, whatever rights the test runs with.
    sdktest::WriteFile(folder / "file", "");
    Analytics::SetDataFolder((folder / "file").string());  // a file, not a folder
    Analytics::LogEvent("one");
    Analytics::LogEvent("two");
    // Two writes fail but one message is logged, and both events are still kept in memory.
    EXPECT_EQ(Log::CountContaining("Analytics: cannot write"), 1);
    EXPECT_EQ(Analytics::Events().size(), 2u);
}

}  // namespace
}  // namespace gw::analytics
