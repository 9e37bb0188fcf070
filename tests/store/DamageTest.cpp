// A save that cannot be trusted is moved aside untouched, and the game starts afresh.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "ChildWriter.h"
#include "tests/support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/DamagedFile.h"
#include "platform/store/SaveStore.h"

namespace gw {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Writes 200 texts of 500 characters, about 100,000 bytes, so the save spans many 4096-byte pages
// and there is something to cut off or overwrite in its middle.
void MakeSave(const std::string& file) {
    auto store = SaveStore::Open(file, nullptr);
    ASSERT_TRUE(store);
    for (int i = 0; i < 200; ++i)
        store->SetString("Username" + std::to_string(i), std::string(500, 'a' + i % 26));
    store->SetInt("TotalCash", 500);
    store->Save();
}

// sqlite3_open creates the file when there is none, which the cases that start from a bare path
// rely on.
void RunSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> damage;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// Each damage gets a path where nothing exists yet and must leave a file that is not empty. The
// names become part of the test names, so they have to be unique and hold only letters, digits and
// underscores.
const DamageCase kDamages[] = {
    {"garbage",
     [](const std::string& f) { WriteBytes(f, std::string(3000, '\x5a') + "not a database"); }},
    {"truncated",
     [](const std::string& f) {
         MakeSave(f);
         std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
     }},
    {"overwritten_page",
     [](const std::string& f) {
         MakeSave(f);
         std::string bytes = ReadBytes(f);
         // Overwrites bytes 12288 to 16383 and leaves the database header at the start of the file
         // intact, so the damage does not show in the first page.
         bytes.replace(4096 * 3, 4096, std::string(4096, '\xff'));
         WriteBytes(f, bytes);
     }},
    {"another_programs_database",
     [](const std::string& f) { RunSql(f, "CREATE TABLE scores (name TEXT, points INT)"); }},
    {"prefs_table_of_another_shape",
     [](const std::string& f) { RunSql(f, "CREATE TABLE prefs (key TEXT, value TEXT)"); }},
    {"save_with_a_trigger_added",
     [](const std::string& f) {
         MakeSave(f);
         // The stored values are still intact here, but the trigger would empty the table after
         // each insert, so a schema with extras has to be refused as well.
         RunSql(f, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
     }},
};

class DamagedSave : public ::testing::TestWithParam<DamageCase> {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearCapture();
    }
    test::TempDir dir;
    // Declared after dir because its initializer uses it; members are initialized in the order
    // they are declared.
    std::string file = dir.File("prefs.db");
};

TEST_P(DamagedSave, IsMovedAsideWithItsBytesLoggedOnceAndReplacedByDefaults) {
    GetParam().damage(file);
    // Read before Open, because afterwards the path belongs to the fresh replacement.
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());

    std::string error;
    auto store = SaveStore::Open(file, &error);
    ASSERT_TRUE(store) << error;
    const std::string moved = store->MovedAside();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(moved.rfind(file + ".damaged-", 0), 0u) << moved;
    EXPECT_TRUE(ReadBytes(moved) == original);  // binary: not printed
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Captured()[0].text.find("\"" + file + "\""), std::string::npos);
    EXPECT_NE(Log::Captured()[0].text.find("\"" + moved + "\""), std::string::npos);

    EXPECT_EQ(store->GetInt("TotalCash", 0), 0);
    EXPECT_TRUE(store->SetInt("TotalCash", 500));
    // The old store has to be closed first: a plain assignment would open the new one while the
    // old one still held the file.
    store.reset();
    store = SaveStore::Open(file, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(store->MovedAside().empty());
    EXPECT_EQ(store->GetInt("TotalCash", 0), 500);
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedSave, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The log beside a damaged file belongs to it: left in place, SQLite would delete it or
// replay its pages into the fresh file. Its index goes along (SQLite may rebuild that).
TEST_F(DamagedSave, ItsWriteAheadLogAndIndexMoveWithIt) {
    // The lambdas capture file by reference, and the loop points it at a new folder before calling
    // each, so every kind of damage starts from an empty place.
    const std::function<void()> damages[] = {
        [&] {
            WriteBytes(file, std::string(3000, '\x5a'));
            WriteBytes(file + "-wal", "log of the damaged save");
            WriteBytes(file + "-shm", "index of the damaged save");
        },
        [&] {  // killed with writes only in the log, then the file emptied
            test::ChildWriter child(file, 1);
            ASSERT_TRUE(child.WaitForWrites(30));
            child.KillAndCollect();
            // The kill leaves no chance for an orderly close, in which SQLite would copy the log
            // into the file and delete it. An empty file alone passes for a new database, so only
            // the log beside it shows that a save was here.
            std::filesystem::resize_file(file, 0);
        },
    };
    for (const auto& damage : damages) {
        test::TempDir here;
        file = here.File("prefs.db");
        damage();
        const std::string log = ReadBytes(file + "-wal");
        ASSERT_FALSE(log.empty());

        auto store = SaveStore::Open(file, nullptr);
        ASSERT_TRUE(store);
        ASSERT_FALSE(store->MovedAside().empty());
        EXPECT_TRUE(ReadBytes(store->MovedAside() + "-wal") == log);
        EXPECT_TRUE(std::filesystem::exists(store->MovedAside() + "-shm"));  // rebuilt, not data
        // The child's stream stores its step number under TotalCash at every fourth step, so a
        // replayed log would give 4 or more here instead of the default -1.
        EXPECT_EQ(store->GetInt("TotalCash", -1), -1);
        EXPECT_TRUE(store->SetInt("TotalCash", 500));
        store.reset();
        EXPECT_EQ(test::IntegrityCheck(file), "ok");
    }
}

// Something that is not a file at all under the save's name goes aside whole, untouched.
TEST_F(DamagedSave, AFolderOrAPipeInItsPlaceIsMovedAsideToo) {
    // Opening a named pipe for reading normally waits for a writer, so code that simply opened the
    // path could hang. The checks below look at the pipe's type and never read from it.
    const std::function<void()> notFiles[] = {
        [&] {
            std::filesystem::create_directory(file);
            WriteBytes(file + "/inside", "the player's own file");
        },
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
    };
    for (const auto& makeIt : notFiles) {
        test::TempDir here;
        file = here.File("prefs.db");
        makeIt();
        const auto type = std::filesystem::status(file).type();
        // Cleared in each round, since exactly one line is expected per item moved aside.
        Log::ClearCapture();

        auto store = SaveStore::Open(file, nullptr);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->MovedAside().rfind(file + ".damaged-", 0), 0u) << store->MovedAside();
        EXPECT_EQ(std::filesystem::status(store->MovedAside()).type(), type);
        if (type == std::filesystem::file_type::directory) {
            EXPECT_EQ(ReadBytes(store->MovedAside() + "/inside"), "the player's own file");
        }
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_TRUE(Log::ContainsError("\"" + file + "\""));
        EXPECT_EQ(store->GetInt("TotalCash", 0), 0);
        EXPECT_TRUE(store->SetInt("TotalCash", 500));
        store.reset();
        EXPECT_EQ(test::IntegrityCheck(file), "ok");
    }
}

TEST_F(DamagedSave, MovingAsideNeverReplacesAnEarlierDamagedFile) {
    // With the same time passed twice, a name built from the time alone would be the same for both
    // moves, and a plain rename would overwrite the first file.
    const std::time_t sameSecond = 1798000000;
    WriteBytes(file, "first");
    const MoveAsideResult first = MoveDamagedFileAside(file, sameSecond);
    WriteBytes(file, "second");
    const MoveAsideResult second = MoveDamagedFileAside(file, sameSecond);

    ASSERT_TRUE(first.Ok()) << first.error;
    ASSERT_TRUE(second.Ok()) << second.error;
    EXPECT_NE(first.movedTo, second.movedTo);
    EXPECT_EQ(ReadBytes(first.movedTo), "first");
    EXPECT_EQ(ReadBytes(second.movedTo), "second");
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace gw
