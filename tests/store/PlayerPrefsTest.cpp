/*
 * Checks the static PlayerPrefs in its two states: with no store in use it answers from memory,
 * and after Use it reads and writes the given SaveStore. That state outlives a single test, so the
 * fixture resets it before and after each one and no test sees keys or a store left by another.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace gw {
namespace {

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override { PlayerPrefs::ResetForTests(); }
};

TEST_F(PlayerPrefsTest, StartsEmptyInMemoryAndResetForgetsEverything) {
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Username"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedAvatar", -1), -1);
    PlayerPrefs::SetInt("TotalCash", 500);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 500);
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 0);
}

TEST_F(PlayerPrefsTest, UseServesFromTheGivenStoreUntilCleared) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    {
        auto store = SaveStore::Open(file, nullptr);
        ASSERT_TRUE(store);
        PlayerPrefs::Use(store.get());
        PlayerPrefs::SetString("Username", "Ann");
        PlayerPrefs::SetFloat("Music", 0.5f);
        // Detaches before the block ends, because `store` is destroyed there and PlayerPrefs was
        // handed only its raw pointer. The read that follows gets the caller's default, which
        // shows that "Ann" went to the store alone.
        PlayerPrefs::Use(nullptr);
        EXPECT_EQ(PlayerPrefs::GetString("Username", "Guest"), "Guest");
    }
    auto reopened = SaveStore::Open(file, nullptr);
    ASSERT_TRUE(reopened);
    PlayerPrefs::Use(reopened.get());
    EXPECT_EQ(PlayerPrefs::GetString("Username", "Guest"), "Ann");
    EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.5f);
    PlayerPrefs::Use(nullptr);
}

}  // namespace
}  // namespace gw
