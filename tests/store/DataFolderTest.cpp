/*
 * Checks which data folder is chosen from an explicit path, XDG_DATA_HOME and HOME, what an
 * unusable choice reports, and what permissions the things written there get. The first two tests
 * run tables of cases through DataFolder::Init, setting the environment before each call. Since
 * the environment belongs to the whole process, the fixture records both variables before a test
 * and restores them after it. The last test points the log, the store, analytics and consent at
 * one folder and detaches them again before the next round.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/support/TempDir.h"
#include "tests/support/Umask.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SaveStore.h"

namespace gw {
namespace {

// Keeps the process environment as it was around each test.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate getenv's pointer. nullopt
            // records a variable that was not set, so TearDown removes it instead of leaving it
            // empty.
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved)
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    test::TempDir dir;
};

struct Choice {
    const char* name;
    // nullopt stands for not given or not set, and "" for set but empty; the cases tell the two
    // apart.
    std::optional<std::string> explicitFolder, xdg, home;  // relative to the scratch folder
    std::string expected;
};

TEST_F(DataFolderTest, ExplicitFolderThenXdgDataHomeThenHomeAndTheFolderIsCreated) {
    const Choice choices[] = {
        {"explicit wins", "given/deep", "xdg", "home", "given/deep"},
        {"xdg", std::nullopt, "xdg", "home", "xdg/groundworks"},
        {"empty xdg", std::nullopt, "", "home", "home/.local/share/groundworks"},
        {"relative xdg", std::nullopt, "relative", "home", "home/.local/share/groundworks"},
        {"no xdg", std::nullopt, std::nullopt, "home", "home/.local/share/groundworks"},
    };
    // Makes names absolute inside the scratch folder: "xdg" becomes <scratch>/xdg, for which
    // <scratch>/xdg/groundworks is expected. The empty and the relative value pass through
    // unchanged, since being no absolute path is what those cases are about.
    const auto under = [&](const std::optional<std::string>& p) -> std::optional<std::string> {
        if (!p || p->empty() || *p == "relative") return p;
        return dir.File(*p);
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        SetEnv("XDG_DATA_HOME", under(c.xdg));
        SetEnv("HOME", under(c.home));
        const DataFolderResult result = DataFolder::Init(under(c.explicitFolder));
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.path, dir.File(c.expected));
        EXPECT_TRUE(std::filesystem::is_directory(result.path));
        EXPECT_EQ(DataFolder::Path(), result.path);
        EXPECT_EQ(DataFolder::PrefsFile(), result.path + "/prefs.db");
    }
}

TEST_F(DataFolderTest, UnusableFolderGivesAClearErrorAndKeepsThePreviousOne) {
    ASSERT_TRUE(DataFolder::Init(dir.File("good")).Ok());
    test::WriteBytes(dir.File("plain"), "a file");
    // No folder can be made here, because its parent is a regular file.
    const std::string underFile = dir.File("plain/groundworks");

    struct Bad {
        std::optional<std::string> explicitFolder, xdg, home;
        std::string mentions;
    };
    // The second case reaches the same path through XDG_DATA_HOME, to which groundworks is added.
    // In the last one HOME is usable, yet an empty explicit folder has to be an error and not fall
    // back to it.
    const Bad cases[] = {
        {underFile, std::nullopt, std::nullopt, underFile},
        {std::nullopt, dir.File("plain"), std::nullopt, underFile},
        {std::nullopt, std::nullopt, std::nullopt, "--data-dir"},
        {std::string(), std::nullopt, dir.File("home"), "empty"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.mentions);
        SetEnv("XDG_DATA_HOME", c.xdg);
        SetEnv("HOME", c.home);
        const DataFolderResult result = DataFolder::Init(c.explicitFolder);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.path.empty());
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
        // A failed Init must leave the folder of the earlier successful one in force.
        EXPECT_EQ(DataFolder::Path(), dir.File("good"));
    }
    EXPECT_EQ(test::ReadBytes(dir.File("plain")), "a file");
}

// Everything the game makes in the data folder, and the folders it makes on the way there,
// can be read by the player alone, also under a umask that would let anyone read it.
TEST_F(DataFolderTest, WhatTheGameWritesThereIsThePlayersAloneWhateverTheUmask) {
    // 0277 also takes away the owner's write permission: a file created with 0600 would end up as
    // 0400 and a folder created with 0700 as 0500. So passing the right mode at creation is not
    // enough to meet the checks below.
    for (const mode_t mask : {0000, 0022, 0277}) {
        // to_string prints decimal, so 0277 shows up as 191 and 0022 as 18.
        SCOPED_TRACE("umask " + std::to_string(mask));
        const test::TempDir scratch;
        const test::ScopedUmask umask(mask);
        const DataFolderResult data = DataFolder::Init(scratch.File("home/share/groundworks"));
        ASSERT_TRUE(data.Ok()) << data.error;

        ASSERT_TRUE(Log::OpenFile(data.path + "/player.log"));
        Log::Info("a line for the file");
        auto store = SaveStore::Open(DataFolder::PrefsFile(), nullptr);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("TotalCash", 500));
        sdk::SetDataFolder(data.path);
        analytics::Analytics::LogEvent("level_end");
        consent::ConsentService& consent = consent::ConsentService::Instance();
        consent.SetInteractive(false);
        consent::ConsentSettings asks;
        asks.required = true;
        consent.Configure(asks);
        consent.Update({}, [&](auto) { consent.LoadAndShowIfRequired(nullptr); });
        // Five ticks, from 0 to 1.0; the step 0.25 is exact in binary, so the last one is reached.
        for (double t = 0; t <= 1.0; t += 0.25) consent.Tick(t);

        // Checked while the store is still open, because SQLite normally deletes the -wal and -shm
        // files when the last connection closes.
        for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "player.log",
                                 "analytics.jsonl", "consent.json"})
            EXPECT_EQ(test::PermissionsOf(data.path + "/" + name), 0600) << name;
        for (const char* folder : {"home", "home/share", "home/share/groundworks"})
            EXPECT_EQ(test::PermissionsOf(scratch.File(folder)), 0700) << folder;

        // These services outlive the round, so they are let go of before the scratch folder is
        // destroyed and the next umask is tried.
        store.reset();
        Log::OpenFile("");
        sdk::SetDataFolder("");
        consent.Reset();
        analytics::Analytics::Reset();
    }
}

}  // namespace
}  // namespace gw
