// Texts in the saved data are well-formed UTF-8 going in and coming out, whatever bytes a
// typed name or a damaged file holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/store/Store.h"
#include "tests/support/TempDir.h"

namespace gw {
namespace {

TEST(SaveStoreText, BytesThatAreNotUtf8AreReplacedOnTheWayInAndOut) {
    Log::SetEcho(false);
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    std::string error;
    {
        auto store = SaveStore::Open(file, &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->SetString("Username", "\xFF\xFE"));
        EXPECT_EQ(store->GetString("Username", ""), "\xEF\xBF\xBD\xEF\xBF\xBD");
        ASSERT_TRUE(store->SetString("Other", "x"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = CAST(X'41FF42' AS TEXT) WHERE key = 'Other'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = SaveStore::Open(file, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetString("Other", ""), "A\xEF\xBF\xBD" "B") << "a damaged text reads back well-formed";
}

}  // namespace
}  // namespace gw
