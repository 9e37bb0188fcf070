/*
 * Checks number rounding and remainders, which web addresses may be opened and how, and the seeded
 * random generator. The address tests swap the opener through SetUrlOpener: first a recording
 * callback, then an empty one that selects the system opener and starts a real process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Math.h"
#include "tests/support/TempDir.h"

namespace gw {
namespace {

TEST(Mathf, RoundToIntSendsHalvesToTheEvenNeighbour) {
    // Halves are exact in a float, so these are true ties: 12.5 goes down to 12 and 13.5 up to 14.
    // The last two cases are not ties and go to the nearest integer.
    const std::pair<float, int> cases[] = {{12.5f, 12}, {13.5f, 14}, {17.5f, 18}, {16.5f, 16},
                                           {-0.5f, 0},  {-1.5f, -2}, {0.51f, 1},  {2.49f, 2}};
    for (auto [in, out] : cases) EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
}

TEST(Mathf, ModKeepsTheSignOfTheDividend) {
    EXPECT_EQ(Mathf::Mod(-7, 3), -1);
    EXPECT_EQ(Mathf::Mod(7, -3), 1);
    EXPECT_FLOAT_EQ(Mathf::Mod(-7.5f, 60.0f), -7.5f);
    // 125.4f is itself rounded, and taking away 120 magnifies that error to 3 float steps from
    // 5.4f, within the 4 that EXPECT_FLOAT_EQ allows.
    EXPECT_FLOAT_EQ(Mathf::Mod(125.4f, 60.0f), 5.4f);
}

TEST(Application, OpensOnlyHttpAndHttps) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
    EXPECT_TRUE(Application::OpenURL("HTTP://example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "-oProxyCommand=x",
                            "https://", "ftp://example.org", "https://x\n"})
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    // The two accepted addresses are the only calls, so a refused one never reaches the opener.
    EXPECT_EQ(opened.size(), 2u);
}

// The opener is started for real, from a stand-in xdg-open that notes its process id and
// ends; once it has ended, nothing of it may stay behind as a finished child.
TEST(Application, TheOpenerIsReapedOnceItEnds) {
    test::TempDir dir;
    test::WriteBytes(dir.File("xdg-open"), "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\n");
    std::filesystem::permissions(dir.File("xdg-open"), std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path + ":" + oldPath).c_str(), 1);
    Application::SetUrlOpener({});  // the system opener
    EXPECT_TRUE(Application::OpenURL("https://example.org/"));
    setenv("PATH", oldPath.c_str(), 1);
    std::string pid;
    for (int i = 0; i < 500 && pid.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pid = test::ReadBytes(dir.File("pid"));
    }
    ASSERT_FALSE(pid.empty()) << "the opener did not run";
    // With the newline left on, the /proc path would never exist and the test would pass at once.
    pid.erase(pid.find_last_not_of("\n") + 1);
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A finished child keeps its /proc entry until its parent waits for it, so a missing entry
        // proves the reaping.
        gone = !std::filesystem::exists("/proc/" + pid);
    }
    EXPECT_TRUE(gone) << "process " << pid << " stayed behind as a zombie";
}

TEST(Random, RangeStaysInsideAndIsReproducible) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        a.push_back(v);
    }
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(3, 6), a[static_cast<size_t>(i)]);
    // The upper bound is exclusive, yet an empty range gives back its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace gw
