#include "platform/store/SaveStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/PrivateFiles.h"
#include "platform/core/Utf8.h"
#include "platform/store/DamagedFile.h"
#include "platform/store/SaveWriter.h"

namespace gw {
namespace {

// Marks the file as ours ("GWSV"), so another program's database is not mistaken for a save.
constexpr int kApplicationId = 0x47575356;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;  // another connection finishing its write
constexpr const char* kMemoryPath = ":memory:";
// Past this many pages in the write-ahead log, the writer thread is asked to fold it in
// (SQLite's own default, which would otherwise do it, synced, in the middle of a write).
constexpr int kFoldAfterFrames = 1000;

constexpr const char* kCreateTable = R"sql(
CREATE TABLE IF NOT EXISTS prefs (
    key   TEXT PRIMARY KEY NOT NULL,
    kind  TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')),
    value NOT NULL
) WITHOUT ROWID;
)sql";

constexpr const char* kPutSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kGetSql = "SELECT kind, value FROM prefs WHERE key = ?1";

// How each type is named in the kind column, and which column type holds it.
struct KindRow {
    PrefType type;
    const char* name;
    int columnType;
};
constexpr std::array<KindRow, 3> kKinds = {{
    {PrefType::Int, "int", SQLITE_INTEGER},
    {PrefType::Float, "float", SQLITE_FLOAT},
    {PrefType::String, "text", SQLITE_TEXT},
}};

const KindRow* KindNamed(std::string_view name) {
    for (const KindRow& row : kKinds)
        if (name == row.name) return &row;
    return nullptr;
}

// The outcome of opening and checking a database file.
struct Verdict {
    enum Kind { Good, Damaged, Failed } kind = Good;
    std::string reason;  // what is wrong, for the log
};

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

// Only these mean the bytes themselves are bad; anything else (busy, locked, no memory,
// I/O trouble) says nothing about the file, which must then stay where it is.
bool MeansDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Verdict FromCode(sqlite3* db, int rc) {
    return {MeansDamage(rc) ? Verdict::Damaged : Verdict::Failed, sqlite3_errmsg(db)};
}

// Runs `sql` and gives the first column of its first row as text ("" when no row).
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    out->clear();
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (text) *out = text;
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

Verdict QuickCheck(sqlite3* db) {
    std::string result;
    if (int rc = QueryText(db, "PRAGMA quick_check", &result); rc != SQLITE_OK)
        return FromCode(db, rc);
    if (result != "ok") return {Verdict::Damaged, "quick_check: " + result};
    return {};
}

// An empty database is a new save; anything else must be one table of the right shape,
// marked as ours, with nothing beside it that could run code (triggers, views).
Verdict CheckSchema(sqlite3* db, bool* empty) {
    const std::array<std::pair<const char*, std::string>, 4> expected = {{
        {"SELECT count(*) FROM sqlite_schema", "1"},
        {"PRAGMA application_id", std::to_string(kApplicationId)},
        {"PRAGMA user_version", std::to_string(kSchemaVersion)},
        {"SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') "
         "ORDER BY cid)",
         "key,kind,value"},
    }};
    std::string got;
    if (int rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", &got); rc != SQLITE_OK)
        return FromCode(db, rc);
    *empty = got == "0";
    if (*empty) return {};
    for (const auto& [sql, want] : expected) {
        if (int rc = QueryText(db, sql, &got); rc != SQLITE_OK) return FromCode(db, rc);
        if (got != want) return {Verdict::Damaged, "not a saved data file of this game"};
    }
    return {};
}

// Commits go to the write-ahead log without a sync each, which survives a crash of the game;
// where WAL is unavailable every commit is synced instead.
Verdict Configure(sqlite3* db) {
    std::string mode;
    if (int rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode); rc != SQLITE_OK)
        return FromCode(db, rc);
    const char* sync = mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL";
    if (int rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return FromCode(db, rc);
    return {};
}

Verdict CreateSchema(sqlite3* db) {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateTable +
                            "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            "; COMMIT;";
    if (int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        Verdict failed = FromCode(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
    }
    return {};
}

Verdict OpenDb(const std::string& path, DbHandle* out) {
    // Made here rather than by SQLite, which would let the umask decide who may read it;
    // its log and index take the same mode.
    if (path != kMemoryPath) CreatePrivateFile(path);
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    out->reset(raw);
    if (rc != SQLITE_OK) return {Verdict::Failed, raw ? sqlite3_errmsg(raw) : "out of memory"};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Closing would fold the log into the file and delete it: not while the file is on trial.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(raw, "main") == 1) return {Verdict::Failed, "the file is read-only"};
    return {};
}

// SQLite deletes the log beside an empty file unread; only the log holds the save then.
Verdict CheckNotEmptyBesideLog(const std::string& path) {
    std::error_code ec;
    const bool emptyFile = std::filesystem::file_size(path, ec) == 0 && !ec;
    const bool log = std::filesystem::file_size(path + "-wal", ec) > 0 && !ec;
    if (emptyFile && log) return {Verdict::Damaged, "empty file beside a write-ahead log"};
    return {};
}

// A folder, a pipe or a device under the file's name is no save either, and is moved aside
// like one.
Verdict CheckIsFile(const std::string& path) {
    struct stat st;
    if (path == kMemoryPath || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return {Verdict::Damaged, S_ISDIR(st.st_mode) ? "a folder is in its place" : "not a file"};
}

Verdict OpenChecked(const std::string& path, DbHandle* db) {
    bool empty = false;
    Verdict v = CheckIsFile(path);
    if (v.kind == Verdict::Good) v = CheckNotEmptyBesideLog(path);
    if (v.kind == Verdict::Good) v = OpenDb(path, db);
    if (v.kind == Verdict::Good) v = QuickCheck(db->get());
    if (v.kind == Verdict::Good) v = CheckSchema(db->get(), &empty);
    if (v.kind == Verdict::Good) v = Configure(db->get());
    if (v.kind == Verdict::Good && empty) v = CreateSchema(db->get());
    if (v.kind == Verdict::Good)
        sqlite3_db_config(db->get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    else
        db->reset();
    return v;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Sets the damaged file aside and logs it; false when it could not all be moved.
bool SetAside(const std::string& path, const std::string& reason, std::string* movedTo,
              std::string* error) {
    const MoveAsideResult moved = MoveDamagedFileAside(path, std::time(nullptr));
    *movedTo = moved.movedTo;
    if (!moved.movedTo.empty())
        Log::Error("Saved data " + Quoted(path) + " is damaged (" + reason + "); moved it to " +
                   Quoted(moved.movedTo) + " and started afresh with defaults");
    if (moved.Ok()) return true;
    *error = "saved data " + Quoted(path) + " is damaged (" + reason + ") and " + moved.error;
    return false;
}

// Text binding that never turns an empty view into SQL NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(stmt, index, *i);
    if (const auto* f = std::get_if<float>(&value))
        return sqlite3_bind_double(stmt, index, static_cast<double>(*f));
    return BindText(stmt, index, std::get<std::string>(value));
}

// The value column read back as `type`; false when the row does not hold such a value.
bool ColumnValue(sqlite3_stmt* stmt, int col, PrefType type, PrefValue* out) {
    if (type == PrefType::Int) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return false;
        *out = static_cast<std::int32_t>(v);
    } else if (type == PrefType::Float) {
        const double v = sqlite3_column_double(stmt, col);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return false;
        *out = static_cast<float>(v);
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        *out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
    }
    return true;
}

}  // namespace

std::string TouchedKey::ValueText() const {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, *f).ptr;
        return std::string(text, end);
    }
    return std::get<std::string>(value);
}

std::unique_ptr<SaveStore> SaveStore::Open(const std::string& path, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (path.empty()) {
        *error = "no saved data file given";
        return nullptr;
    }
    DbHandle db;
    std::string movedTo;
    Verdict v = OpenChecked(path, &db);
    if (v.kind == Verdict::Damaged && path != kMemoryPath) {
        if (!SetAside(path, v.reason, &movedTo, error)) return nullptr;
        v = OpenChecked(path, &db);
    }
    if (v.kind != Verdict::Good) {
        *error = "cannot open saved data " + Quoted(path) + ": " + v.reason;
        return nullptr;
    }
    std::unique_ptr<SaveStore> store(new SaveStore(db.release(), path));
    if (!store->Prepare()) {
        *error = "cannot use saved data " + Quoted(path) + ": " + sqlite3_errmsg(store->db);
        return nullptr;
    }
    store->movedAside = movedTo;
    std::string mode;
    QueryText(store->db, "PRAGMA journal_mode", &mode);
    if (mode == "wal") {  // otherwise every commit is synced already
        std::string writerError;
        store->writer = SaveWriter::Start(path, &writerError);
        if (!store->writer) {
            *error = "cannot use saved data " + Quoted(path) + ": " + writerError;
            return nullptr;
        }
        sqlite3_wal_hook(store->db, &SaveStore::OnCommit, store.get());
    }
    return store;
}

SaveStore::SaveStore(sqlite3* db, std::string path) : db(db), path(std::move(path)) {}

SaveStore::~SaveStore() {
    if (writer) {
        WaitForSave();
        sqlite3_wal_hook(db, nullptr, nullptr);
        writer.reset();
    }
    sqlite3_finalize(putStatement);
    sqlite3_finalize(getStatement);
    sqlite3_close_v2(db);
}

bool SaveStore::Prepare() {
    constexpr unsigned kFlags = SQLITE_PREPARE_PERSISTENT;
    return sqlite3_prepare_v3(db, kPutSql, -1, kFlags, &putStatement, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db, kGetSql, -1, kFlags, &getStatement, nullptr) == SQLITE_OK;
}

bool SaveStore::SetInt(std::string_view key, std::int32_t value) {
    return Put(key, value);
}

bool SaveStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error("Saved data: refused to save NaN under " + Quoted(std::string(key)));
        return false;
    }
    return Put(key, value);
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, ValidUtf8(value));  // the file holds only well-formed text
}

std::int32_t SaveStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Read<std::int32_t>(key, defaultValue);
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, defaultValue);
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) {
    return ValidUtf8(Read<std::string>(key, std::string(defaultValue)));  // a damaged file may hold any bytes
}

bool SaveStore::Put(std::string_view key, const PrefValue& value) {
    BindText(putStatement, 1, key);
    sqlite3_bind_text(putStatement, 2, kKinds[value.index()].name, -1, SQLITE_STATIC);
    BindValue(putStatement, 3, value);
    const int rc = sqlite3_step(putStatement);
    sqlite3_reset(putStatement);
    sqlite3_clear_bindings(putStatement);
    ReportSaveFailures();
    if (rc != SQLITE_DONE) {
        Log::Error("Saved data: could not save " + Quoted(std::string(key)) + " in " +
                   Quoted(path) + ": " + sqlite3_errmsg(db));
        return false;
    }
    Touch(key, value, true);
    return true;
}

bool SaveStore::Fetch(std::string_view key, PrefValue* out) {
    BindText(getStatement, 1, key);
    int rc = sqlite3_step(getStatement);
    bool found = false;
    if (rc == SQLITE_ROW) {
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(getStatement, 0));
        const KindRow* kind = KindNamed(kindText ? kindText : "");
        found = kind && sqlite3_column_type(getStatement, 1) == kind->columnType &&
                ColumnValue(getStatement, 1, kind->type, out);
        if (!found)
            Log::Error("Saved data: " + Quoted(std::string(key)) + " in " + Quoted(path) +
                       " holds an unreadable value; using the default");
        rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE)
        Log::Error("Saved data: could not read " + Quoted(std::string(key)) + " from " +
                   Quoted(path) + ": " + sqlite3_errmsg(db));
    sqlite3_reset(getStatement);
    sqlite3_clear_bindings(getStatement);
    return found;
}

template <typename T>
T SaveStore::Read(std::string_view key, T defaultValue) {
    PrefValue stored;
    if (Fetch(key, &stored)) {
        Touch(key, stored, true);
        const T* value = std::get_if<T>(&stored);
        return value ? *value : defaultValue;
    }
    Touch(key, defaultValue, false);
    return defaultValue;
}

void SaveStore::Touch(std::string_view key, const PrefValue& value, bool stored) {
    auto it = touched.find(key);
    if (it == touched.end()) it = touched.emplace(std::string(key), TouchedKey{}).first;
    it->second.key = it->first;
    it->second.value = value;
    it->second.stored = stored;
}

std::uint64_t SaveStore::Save() {
    ReportSaveFailures();
    if (writer) return writer->RequestSave();
    return ++savesAsked;  // in memory, or every commit synced: nothing left to do
}

bool SaveStore::Saved(std::uint64_t number) {
    ReportSaveFailures();
    return !writer || writer->Durable() >= number;
}

bool SaveStore::WaitForSave(std::uint64_t number) {
    bool ok = true;
    if (writer) ok = writer->Wait(number ? number : writer->RequestedSoFar());
    ReportSaveFailures();
    return ok;
}

void SaveStore::ReportSaveFailures() {
    if (!writer) return;
    for (const std::string& failure : writer->TakeFailures()) Log::Error(failure);
}

// Called after every commit with the size of the log; the fold itself is the writer's.
int SaveStore::OnCommit(void* self, sqlite3*, const char*, int logFrames) {
    if (logFrames >= kFoldAfterFrames) static_cast<SaveStore*>(self)->writer->RequestFold();
    return SQLITE_OK;
}

std::vector<TouchedKey> SaveStore::TouchedKeys() const {
    std::vector<TouchedKey> keys;
    keys.reserve(touched.size());
    for (const auto& [key, entry] : touched) keys.push_back(entry);
    return keys;
}

}  // namespace gw
