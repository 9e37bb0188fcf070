/*
 * Runs automation scripts against the Desk fixture scene and checks the exit code, the failure
 * count and the text written. Run parses a script, then hands its lines to a runner that moves the
 * world on through Tick and writes to two string streams. Exit code 0 means that the script
 * passed, 1 that an expectation failed though the run went on, and 2 that a line could not be
 * carried out and ended the run. The dump tests search the output stream for fragments, while
 * failures are looked for in the error stream.
 */
#include <sstream>

#include "platform/host/Automation.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "tests/support/WorldFixture.h"

namespace gw::test {
namespace {

class AutomationTest : public WorldFixture {
protected:
    // The asset root has to be set before the scene is loaded from it. The load is checked with
    // EXPECT because GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    AutomationTest() {
        Assets::SetRoot(std::string(GW_TEST_DIR) + "/fixtures");
        PlayerPrefs::ResetForTests();
        EXPECT_TRUE(SceneManager::LoadSceneNow(world, "Desk").ok);
    }

    AutomationResult Run(const std::string& script) {
        std::string error;
        auto lines = ParseScript(script, error);
        // A script with a syntax error fails the test here, so a test about malformed text has to
        // call ParseScript itself.
        EXPECT_EQ(error, "");
        AutomationRunner runner(world, [this](double s) { world.Tick(s); }, out, err);
        return runner.Run(lines);
    }

    // Kept in the fixture so that the text can be read after the runner is gone. A second Run in
    // the same test would add to it.
    std::ostringstream out, err;
};

TEST_F(AutomationTest, PassingScriptExitsZero) {
    const auto r = Run(
        "# comments and blank lines are skipped\n\n"
        "click Canvas/Open\nframes 1\nexpect active Canvas/Panel true\n"
        "set LevelSelection.LevelNO 9\nkey W down\nmove Canvas/Panel 1 2 3\nexpect log \"\"\n");
    EXPECT_EQ(r.exitCode, 0) << err.str();
}

TEST_F(AutomationTest, FailedExpectationReportsLineAndGoesOnThenExitsOne) {
    // Nothing has clicked Open, so the panel is still closed: the first two lines fail and the
    // third passes. A count of 2 shows that the run went on past the first failure.
    const auto r = Run("expect text Canvas/Label \"Bye\"\nexpect active Canvas/Panel true\nexpect scene Desk\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.failures, 2);
    EXPECT_NE(err.str().find("line 1: expect text Canvas/Label \"Bye\""), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("expected \"Bye\""), std::string::npos);
    EXPECT_NE(err.str().find("found    \"Hello\""), std::string::npos);
}

struct BadLine {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* script;
    const char* message;
};

class AutomationBadLine : public AutomationTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(AutomationBadLine, StopsWithExitTwo) {
    // The added line would fail, as the scene is Desk. A failure count of 0 therefore proves that
    // it was not reached.
    const auto r = Run(std::string(GetParam().script) + "\nexpect scene Nowhere\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.failures, 0) << "the run stops at the bad line";
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
}

// Several numbers are well formed but too large: 1e39 fits a double but not a float, and
// 2147483648 is one past the largest 32-bit int. They must be refused by range, not cut down to
// fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationBadLine,
    ::testing::Values(BadLine{"UnknownPath", "click Canvas/Nope", "no object at path 'Canvas/Nope'"},
                      BadLine{"UnknownCommand", "jump 3", "unknown command 'jump'"},
                      BadLine{"MissingArgument", "wait", "'wait' takes 1 argument"},
                      BadLine{"BadNumber", "frames many", "frames takes a whole number"},
                      BadLine{"UnknownOperation", "call Canvas/Open:Button.Explode", "no operation 'Explode'"},
                      BadLine{"UnknownValue", "set Nothing.Here 1", "no process-wide value"},
                      BadLine{"NoButton", "click Canvas/Label", "has no button"},
                      BadLine{"UnknownExpectation", "expect colour Canvas red", "unknown expectation"},
                      BadLine{"FramesWithoutEnd", "frames 9223372036854775807", "frames takes a whole number from 0 to"},
                      BadLine{"WaitWithoutEnd", "wait 1e13", "wait takes a number of seconds from 0 to"},
                      BadLine{"WaitThatOverflows", "wait 1e300", "wait takes a number of seconds from 0 to"},
                      BadLine{"MoveOffTheMap", "move Canvas/Panel 1e300 0 0", "move takes x y z"},
                      BadLine{"SliderPastAFloat", "slider Canvas/Panel 1e39", "slider takes a number"},
                      BadLine{"LevelPastItsRange", "set LevelSelection.LevelNO 2147483648",
                              "takes a whole number from -2147483648 to 2147483647"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AutomationTest, OpenQuoteIsAMalformedLine) {
    std::string error;
    ParseScript("expect text Canvas/Label \"Hello\n", error);
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST_F(AutomationTest, CallRunsARegisteredOperationWithItsArgument) {
    // The target is written as object path, colon, type, dot, operation. The panel starts closed,
    // so the expectation holds only if the call took effect.
    const auto r = Run("call Canvas/Panel:GameObject.SetActive true\nexpect active Canvas/Panel true\n");
    EXPECT_EQ(r.exitCode, 0) << err.str();
}

TEST_F(AutomationTest, DumpPrintsTheSceneTreeAndState) {
    const auto r = Run("dump\n");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part : {"\"Canvas/Label\"", "\"Hello\"", "\"timeScale\"", "\"keptAlive\"", "\"prefs\""})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
}

TEST_F(AutomationTest, DumpWritesTextThatIsNotUtf8AsReplacements) {
    // The bytes FF and FE cannot occur in UTF-8. Each one becomes its own U+FFFD, written EF BF
    // BD, so two bad bytes give two replacements and the A before a bad byte is kept.
    PlayerPrefs::SetString("Username", "\xFF\xFE");  // typed into the profile name
    world.Find("Canvas/Label")->GetComponent<Text>()->text = "A\xFF";
    const auto r = Run("dump\n");
    EXPECT_EQ(r.exitCode, 0) << err.str();
    EXPECT_NE(out.str().find("\"\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"A\xEF\xBF\xBD\""), std::string::npos);
}

TEST_F(AutomationTest, DumpListsTheAddressesOpened) {
    // The replacement opener only reports success, so no browser is started.
    Application::SetUrlOpener([](const std::string&) { return true; });
    Application::OpenURL("https://example.org/privacy");
    Run("dump\n");
    EXPECT_NE(out.str().find("\"openedUrls\": [\n    \"https://example.org/privacy\""), std::string::npos) << out.str();
}

}  // namespace
}  // namespace gw::test
