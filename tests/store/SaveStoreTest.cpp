/*
 * Tests SaveStore on real files in a scratch folder, often by writing through one store, letting
 * it close and reading through a second, so that the values must have reached the file. For
 * durability the main file alone, or what the simulated power cut leaves, is copied and the copy
 * opened. Errors are read from the Log capture, which SetUp empties so that counts of its lines
 * belong to the running test.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "PowerCutVfs.h"
#include "tests/support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace gw {
namespace {

using test::TempDir;

class SaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearCapture();
    }

    // Records a test failure with the store's own message and still returns, then with null.
    // EXPECT is used because ASSERT returns without a value, which does not compile in a method
    // that returns one.
    std::unique_ptr<SaveStore> OpenStore(const std::string& path) {
        std::string error;
        std::unique_ptr<SaveStore> store = SaveStore::Open(path, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    TempDir dir;
    // Built from `dir`, so it must be declared after it: members are initialised in order of
    // declaration.
    std::string file = dir.File("prefs.db");
};

struct Sample {
    const char* key;
    PrefValue value;
};

// The samples aim at ways a value can get lost: the limits of a type, the sign of zero, quotes and
// SQL in texts and keys, a NUL inside a text, an empty key. Keys must differ, because all samples
// go into one store before the first is read back.
const Sample kSamples[] = {
    {"TotalCash", 500},
    {"Int32Min", std::numeric_limits<std::int32_t>::min()},
    {"Int32Max", std::numeric_limits<std::int32_t>::max()},
    {"MinusOne", -1},
    {"Music", 0.75f},
    {"FloatMax", FLT_MAX},
    {"FloatLowest", -FLT_MAX},
    {"FloatTiniest", FLT_TRUE_MIN},
    {"NegativeZero", -0.0f},
    {"Infinity", std::numeric_limits<float>::infinity()},
    {"Username", std::string("Guest")},
    {"EmptyText", std::string()},
    {"Quotes", std::string("O'Brien said \"hi\" \\ `back`")},
    {"SqlLooking", std::string("x'); DROP TABLE prefs; --")},
    {"Unicode", std::string("Zoë 名前 🚜")},
    {"EmbeddedNul", std::string("a\0b", 3)},
    {"LongText", std::string(200000, 'x')},
    {"key with 'quotes'; DROP TABLE prefs", 7},
    {"Ключ", 8},
    {"", 9},
};

// Bit for bit, so that -0 and 0 differ.
bool Same(const PrefValue& a, const PrefValue& b) {
    // Has to come first: std::get<float> below throws when `b` holds another type.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

// Picks the setter by the type the variant holds. `ok` starts as false, so a value that no branch
// takes fails the test as well.
void Write(SaveStore& store, const std::string& key, const PrefValue& value) {
    bool ok = false;
    if (const auto* i = std::get_if<std::int32_t>(&value)) ok = store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) ok = store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) ok = store.SetString(key, *s);
    EXPECT_TRUE(ok) << key;
}

TEST_F(SaveStoreTest, EveryTypeSurvivesReopeningExactlyAndOnlyAsItsOwnType) {
    {
        auto store = OpenStore(file);
        for (const Sample& s : kSamples) Write(*store, s.key, s.value);
    }
    auto store = OpenStore(file);
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.key);
        const PrefValue asInt = store->GetInt(s.key, -12345);
        const PrefValue asFloat = store->GetFloat(s.key, -0.5f);
        const PrefValue asText = store->GetString(s.key, "default");
        // The position must match PrefValue's index: 0 int, 1 float, 2 string. For "Music" (0.75f,
        // index 1) the expected row is -12345, 0.75, "default": only the reader of the stored type
        // sees the value, the other two give their defaults.
        const PrefValue got[] = {asInt, asFloat, asText};
        const PrefValue defaults[] = {-12345, -0.5f, std::string("default")};
        for (size_t type = 0; type < 3; ++type)
            EXPECT_TRUE(Same(got[type], type == s.value.index() ? s.value : defaults[type]));
    }
    EXPECT_FALSE(Log::ContainsError(""));
}

TEST_F(SaveStoreTest, AbsentKeysGiveTheReadersDefaultAndKeysAreCaseSensitive) {
    auto store = OpenStore(file);
    store->SetInt("TotalCash", 500);
    // Another case or a trailing space makes another key.
    EXPECT_EQ(store->GetInt("totalcash", 0), 0);
    EXPECT_EQ(store->GetInt("TotalCash ", 0), 0);
    EXPECT_EQ(store->GetInt("SelectedAvatar", -1), -1);
    EXPECT_EQ(store->GetString("Username", "Guest"), "Guest");
    EXPECT_EQ(store->GetFloat("Music", 0.0f), 0.0f);
    EXPECT_EQ(store->GetInt("TotalCash", 0), 500);
}

TEST_F(SaveStoreTest, WritingAnotherTypeReplacesValueAndType) {
    auto store = OpenStore(file);
    store->SetInt("Music", 3);
    store->SetFloat("Music", 0.5f);
    EXPECT_EQ(store->GetFloat("Music", 0.0f), 0.5f);
    // A key holds one value whatever its type, so the int 3 is gone and the reader's default comes
    // back.
    EXPECT_EQ(store->GetInt("Music", -1), -1);
}

TEST_F(SaveStoreTest, NanIsRefusedAndTheOldValueKept) {
    auto store = OpenStore(file);
    // Stored first so that the last read can tell the kept 0.25 from the default 0.
    store->SetFloat("Music", 0.25f);
    EXPECT_FALSE(store->SetFloat("Music", std::nanf("")));
    EXPECT_TRUE(Log::ContainsError("\"Music\""));
    EXPECT_EQ(store->GetFloat("Music", 0.0f), 0.25f);
}

// The main file alone, without its write-ahead log, is what survives a power cut.
TEST_F(SaveStoreTest, SaveMovesEveryWriteIntoTheMainFile) {
    auto store = OpenStore(file);
    store->SetString("Username", "Ann");
    const std::string before = dir.File("before.db");
    std::filesystem::copy_file(file, before);
    // The write is still only in the log here. Without this check the later copy could hold "Ann"
    // without Save having done anything.
    EXPECT_EQ(OpenStore(before)->GetString("Username", "none"), "none");

    // The number stands for this one request. The file may be copied only after WaitForSave has
    // returned, as the move may not be finished before.
    const std::uint64_t save = store->Save();
    ASSERT_TRUE(store->WaitForSave(save));
    EXPECT_TRUE(store->Saved(save));
    const std::string after = dir.File("after.db");
    std::filesystem::copy_file(file, after);
    EXPECT_EQ(OpenStore(after)->GetString("Username", "none"), "Ann");
}

// A save the disk refuses is reported as failed, once, and never as done; the next save
// that gets through covers the writes of the failed one too.
TEST_F(SaveStoreTest, AFailedSaveIsReportedAndTheNextOneCoversIt) {
    {
        // Declared before the store and so destroyed after it: the store still goes through the
        // simulation while it closes. The copies are opened after the block, on the real file
        // system.
        const test::PowerCutVfsInstalled simulated;
        auto store = OpenStore(file);
        store->SetString("Username", "Ann");
        test::FailSyncs(true);
        const std::uint64_t refused = store->Save();
        EXPECT_FALSE(store->WaitForSave(refused));
        EXPECT_FALSE(store->Saved(refused));
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_TRUE(Log::ContainsError("could not make \"" + file + "\" durable"));
        test::CopyWhatAPowerCutLeaves(file, dir.File("cut.db"));

        test::FailSyncs(false);
        store->SetInt("TotalCash", 500);
        const std::uint64_t accepted = store->Save();
        EXPECT_TRUE(store->WaitForSave(accepted));
        // The same number gave false above. It counts as saved now because the later save also
        // made the earlier write durable.
        EXPECT_TRUE(store->Saved(refused));
        test::CopyWhatAPowerCutLeaves(file, dir.File("cut-after.db"));
        // Still the one line from the refused save: neither the repeat nor the success added
        // another.
        EXPECT_EQ(Log::Captured().size(), 1u);
    }
    EXPECT_EQ(OpenStore(dir.File("cut.db"))->GetString("Username", "none"), "none");
    auto kept = OpenStore(dir.File("cut-after.db"));
    EXPECT_EQ(kept->GetString("Username", "none"), "Ann");
    EXPECT_EQ(kept->GetInt("TotalCash", 0), 500);
}

TEST_F(SaveStoreTest, TouchedKeysListReadsAndWritesOfThisRunWithCurrentValues) {
    {
        auto store = OpenStore(file);
        store->SetInt("TotalCash", 500);
        store->SetInt("Level3", 1);
    }
    auto store = OpenStore(file);
    // The file holds two keys, but nothing has been read or written through this store yet.
    // "Level3" stays untouched and must not turn up in the list below either.
    EXPECT_TRUE(store->TouchedKeys().empty());
    store->GetInt("TotalCash", 0);
    store->SetInt("TotalCash", 1000);
    store->GetString("Username", "Guest");
    store->SetFloat("Music", 0.5f);
    store->GetInt("Music", 0);  // read as the wrong type: the stored float is listed

    // Five calls on three keys give three entries, sorted by key and not by order of use.
    const std::vector<TouchedKey> keys = store->TouchedKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, "Music");
    EXPECT_EQ(keys[0].Type(), PrefType::Float);
    EXPECT_EQ(keys[0].ValueText(), "0.5");
    EXPECT_TRUE(keys[0].stored);
    EXPECT_EQ(keys[1].key, "TotalCash");
    EXPECT_EQ(keys[1].ValueText(), "1000");
    // Only read and never written, so the entry shows the default its reader passed and is marked
    // as not stored.
    EXPECT_EQ(keys[2].key, "Username");
    EXPECT_EQ(keys[2].Type(), PrefType::String);
    EXPECT_EQ(keys[2].ValueText(), "Guest");
    EXPECT_FALSE(keys[2].stored);
}

TEST_F(SaveStoreTest, OpenFailsClearlyWhereNoFileCanBeMade) {
    test::WriteBytes(dir.File("plain"), "a file, not a folder");
    // One path leads through an ordinary file, the other through a folder that does not exist:
    // Open must neither replace the first nor create the second.
    for (const std::string& path : {dir.File("plain/prefs.db"), dir.File("missing/prefs.db")}) {
        std::string error;
        EXPECT_FALSE(SaveStore::Open(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_EQ(test::ReadBytes(dir.File("plain")), "a file, not a folder");
}

}  // namespace
}  // namespace gw
