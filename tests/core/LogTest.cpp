// The log: repeated faults folded into summaries, a capture that stays bounded however
// long the run, and player.log kept for three runs, each capped.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace gw::test {
namespace {

// Log keeps one state for the whole process, so the capture is emptied on both sides of a test;
// otherwise counts and comparisons would include lines from an earlier one.
class LogTest : public ::testing::Test {
  protected:
    LogTest() {
        Log::SetEcho(false);
        Log::ClearCapture();
    }
    ~LogTest() override {
        // A failed ASSERT leaves a test before its own OpenFile(""), so a file still open is
        // closed here too.
        Log::OpenFile("");
        Log::ClearCapture();
        Log::SetEcho(true);
    }
    // Drops the levels so that a whole run compares as one vector; a test that cares about levels
    // reads Captured() itself.
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Captured()) out.push_back(l.text);
        return out;
    }
};

const std::string kHole = "MissingReference in 'Level9/Excavator' Arm.FixedUpdate: 'audioSource' is not set";
// Differs from kHole in the field name alone, so the two fold separately only if the whole text is
// compared.
const std::string kOther = "MissingReference in 'Level9/Excavator' Arm.FixedUpdate: 'mainBody' is not set";

TEST_F(LogTest, ARepeatedFaultIsWrittenOnceThenSummarisedAtEachIntervalAndAtTheSceneEnd) {
    // 50 faults a second for 40 s, as a physics step would make them.
    for (int step = 0; step < 2000; ++step) Log::Fault(kHole, step / 50.0);
    // Step 0 is written in full. Steps 1 to 800 make the summary at 16 s and steps 801 to 1600 the
    // one at 32 s. Steps 1601 to 1999 are still pending, and the scene end writes them as 399
    // repeats over 40 - 32 = 8.0 s.
    Log::EndScene(40.0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           kHole,
                           kHole + " (repeated 800 times in the last 16 s)",
                           kHole + " (repeated 800 times in the last 16 s)",
                           kHole + " (repeated 399 times in the last 8.0 s)",
                       }));
    for (const LogLine& l : Log::Captured()) EXPECT_EQ(l.level, LogLevel::Error);
    EXPECT_EQ(Log::CountContaining("'audioSource' is not set"), 4);
}

TEST_F(LogTest, DifferentFaultsAndNormalLinesComeAsTheyAreWritten) {
    Log::Fault(kHole, 0.0);
    Log::Info("Loaded scene \"GamePlay\"");
    Log::Fault(kOther, 0.1);
    Log::Fault(kHole, 0.2);
    Log::Info("Loaded scene \"GamePlay\"");
    Log::Error("Cannot start a sequence on 'Truck': the object is inactive");
    Log::Error("Cannot start a sequence on 'Truck': the object is inactive");
    EXPECT_EQ(Texts(), (std::vector<std::string>{kHole, "Loaded scene \"GamePlay\"", kOther,
                                                 "Loaded scene \"GamePlay\"",
                                                 "Cannot start a sequence on 'Truck': the object is inactive",
                                                 "Cannot start a sequence on 'Truck': the object is inactive"}))
        << "only faults fold; plain errors and normal lines are all written";
    // The one repeat of kHole, at 0.2, is reported over the time since its first writing at 0.0,
    // hence 0.5 s and the singular "time".
    Log::EndScene(0.5);
    EXPECT_EQ(Texts().back(), kHole + " (repeated 1 time in the last 0.5 s)");
    const size_t before = Texts().size();
    Log::EndScene(1.0);
    EXPECT_EQ(Texts().size(), before) << "nothing left to tell";
    Log::Fault(kOther, 2.0);
    EXPECT_EQ(Texts().back(), kOther) << "a new scene writes the fault again";
}

TEST_F(LogTest, TheCaptureKeepsTheStartAndTheLatestLinesAndSearchesEverything) {
    // The 50,000 extra lines force the middle out of the capture. Odd lines share one text and
    // even ones are distinct, so the position checks below need both kept sizes to be even.
    const size_t total = Log::kKeptFirstLines + Log::kKeptLastLines + 50'000;
    for (size_t i = 0; i < total; ++i)
        Log::Info(i % 2 ? "App open ad is not ready yet." : "line " + std::to_string(i));
    const std::vector<LogLine>& lines = Log::Captured();
    ASSERT_EQ(lines.size(), Log::kKeptFirstLines + Log::kKeptLastLines);
    EXPECT_EQ(lines.front().text, "line 0");
    EXPECT_EQ(lines[Log::kKeptFirstLines - 2].text, "line " + std::to_string(Log::kKeptFirstLines - 2));
    EXPECT_EQ(lines.back().text, "App open ad is not ready yet.");
    EXPECT_EQ(lines[lines.size() - 2].text, "line " + std::to_string(total - 2));
    EXPECT_TRUE(Log::Contains("line 20000")) << "a line no longer held is still found";
    EXPECT_FALSE(Log::ContainsError("line 20000"));
    EXPECT_EQ(Log::CountContaining("not ready yet"), static_cast<int>(total / 2));
    EXPECT_EQ(Log::CountContaining("line 1234"), 6) << "1234 and the even ones of 12340-12349";
}

TEST_F(LogTest, PastTheIndexNewTextsAreFoundWhileTheCaptureHoldsThem) {
    const std::string pad(1000, 'x');
    // Each text is longer than pad, so the index is full before kIndexBytes / 1000 lines. More
    // lines follow than the ring holds, so the last text can be found only because the ring still
    // has it.
    const size_t overflow = Log::kIndexBytes / pad.size() + Log::kKeptLastLines + 10;
    for (size_t i = 0; i < overflow; ++i) Log::Info("distinct " + std::to_string(i) + " " + pad);
    Log::Error("the latest error");
    // The space after the number ends it, so that a search for 12 could not match 120.
    EXPECT_TRUE(Log::Contains("distinct 0 ")) << "indexed";
    EXPECT_TRUE(Log::Contains("distinct " + std::to_string(overflow - 1) + " ")) << "held in the ring";
    EXPECT_TRUE(Log::ContainsError("the latest error"));
    EXPECT_EQ(Log::CountContaining("the latest error"), 1);
}

TEST_F(LogTest, PlayerLogKeepsTheLastThreeRunsReadableByThePlayerOnly) {
    TempDir dir;
    const std::string path = dir.File("player.log");
    // With no mask, the 0600 checked below must come from the log itself; a strict mask in the
    // environment could otherwise hide a wider mode.
    const mode_t mask = ::umask(0);
    for (int run = 1; run <= 4; ++run) {
        // Opening the same path again starts a new run and moves the older files up by one suffix.
        // On the fourth opening run 1 falls off the end, so no ".3" appears.
        ASSERT_TRUE(Log::OpenFile(path));
        Log::Info("run " + std::to_string(run));
        Log::Error("trouble");
    }
    Log::OpenFile("");
    ::umask(mask);
    EXPECT_EQ(ReadBytes(path), "run 4\n[error] trouble\n");
    EXPECT_EQ(ReadBytes(path + ".1"), "run 3\n[error] trouble\n");
    EXPECT_EQ(ReadBytes(path + ".2"), "run 2\n[error] trouble\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".3"));
    for (const std::string& f : {path, path + ".1", path + ".2"}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
}

TEST_F(LogTest, PlayerLogStopsAtItsCapAndSaysSo) {
    TempDir dir;
    const std::string path = dir.File("player.log");
    ASSERT_TRUE(Log::OpenFile(path, 100));
    for (int i = 0; i < 100; ++i) Log::Info("line " + std::to_string(i));  // 7 or 8 bytes each
    Log::OpenFile("");
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("line 12\n[log] this file reached its cap of 100 bytes"), std::string::npos) << text;
    EXPECT_EQ(text.find("line 13"), std::string::npos);
    EXPECT_EQ(Log::CountContaining("line "), 100) << "the capture goes on";
}

TEST_F(LogTest, FoldedFaultsReachTheFileAsTheyReachTheCapture) {
    TempDir dir;
    const std::string path = dir.File("player.log");
    ASSERT_TRUE(Log::OpenFile(path));
    for (int step = 0; step < 100; ++step) Log::Fault(kHole, step / 50.0);
    Log::EndScene(2.0);
    Log::OpenFile("");
    // The file marks the level with a prefix that the captured text does not have. The last fault
    // comes at 1.98, and the scene end at 2.0 sets the length of the summary.
    EXPECT_EQ(ReadBytes(path), "[error] " + kHole + "\n[error] " + kHole + " (repeated 99 times in the last 2.0 s)\n");
}

}  // namespace
}  // namespace gw::test
