// SaveStore: the player's saved data, one SQLite database file.
//
// Provides: int32, float and text values under case-sensitive text keys; reads with a
// default; every write committed at once (WAL, synchronous=NORMAL) so a crash of the game
// loses nothing already written; Save() to make everything durable against power loss, done
// by a writer thread so that the caller never waits for the disk (README.md says exactly
// what is promised when); a damaged or foreign database, or anything that is not a file,
// moved aside under a dated name and replaced by a fresh one; the list of keys touched this
// run, for the automation `dump`.
// Leaves out: deleting or listing stored keys (the game never does), several threads or
// processes sharing one store, and encryption.
//
// Each key keeps the type it was last written with. Reading it as another type gives the
// reader's default, and writing it with another type replaces the old value and type.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gw {

class SaveWriter;

enum class PrefType { Int, Float, String };

/// A stored value: which alternative it holds is its type.
using PrefValue = std::variant<std::int32_t, float, std::string>;

/// A key read or written this run, with its value as the game now sees it.
struct TouchedKey {
    std::string key;
    PrefValue value;      // the stored value; the reader's default when absent
    bool stored = false;  // false when the key is absent from the store

    /// The stored type; the type it was read as when absent.
    PrefType Type() const { return static_cast<PrefType>(value.index()); }

    /// The value as text: decimal int, shortest round-trip float, or the text itself.
    std::string ValueText() const;
};

class SaveStore {
  public:
    /// Opens or creates the database at `path` (":memory:" for a throwaway store). A damaged
    /// or foreign file is moved aside and logged, and a fresh store is returned. Returns null
    /// and fills `error` when no store can be had (folder missing, file read-only, locked).
    static std::unique_ptr<SaveStore> Open(const std::string& path, std::string* error);
    /// Waits for the save under way, then closes (folding in the log once more).
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// Writes and commits at once; false (and an error logged) when the write failed.
    bool SetInt(std::string_view key, std::int32_t value);
    /// As SetInt. NaN is refused, since the database cannot hold it.
    bool SetFloat(std::string_view key, float value);
    /// As SetInt. The text is stored as well-formed UTF-8 (bad bytes become U+FFFD).
    bool SetString(std::string_view key, std::string_view value);

    /// The stored int, or `defaultValue` when the key is absent or holds another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    /// The stored float, or `defaultValue` when absent or of another type.
    float GetFloat(std::string_view key, float defaultValue);
    /// The stored text, or `defaultValue` when absent or of another type.
    std::string GetString(std::string_view key, std::string_view defaultValue);

    /// Asks for every write so far to be made durable against power loss and returns at
    /// once; the writer thread folds the write-ahead log into the file and syncs it. The
    /// number returned names this save for Saved() and WaitForSave().
    std::uint64_t Save();
    /// Whether save `number` has completed: every write before it is then durable.
    bool Saved(std::uint64_t number);
    /// Waits for save `number` (by default the last one asked for); true once it has
    /// completed, false when it failed (and the failure has been logged).
    bool WaitForSave(std::uint64_t number = 0);

    /// Keys read or written since this store was opened, ordered by key.
    std::vector<TouchedKey> TouchedKeys() const;

    /// The stored value of `key` whatever its type, without counting as a read; false
    /// when absent. For automation checks, not for the game.
    bool Peek(std::string_view key, PrefValue* out) { return Fetch(key, out); }
    /// The database file's path as given to Open().
    const std::string& Path() const { return path; }
    /// Where a damaged file found at Open() was moved; empty when none was.
    const std::string& MovedAside() const { return movedAside; }

  private:
    SaveStore(sqlite3* db, std::string path);
    bool Prepare();
    bool Put(std::string_view key, const PrefValue& value);
    bool Fetch(std::string_view key, PrefValue* out);
    template <typename T>
    T Read(std::string_view key, T defaultValue);
    void Touch(std::string_view key, const PrefValue& value, bool stored);
    void ReportSaveFailures();
    static int OnCommit(void* self, sqlite3* db, const char* name, int logFrames);

    sqlite3* db = nullptr;
    sqlite3_stmt* putStatement = nullptr;  // cached upsert of one key
    sqlite3_stmt* getStatement = nullptr;  // cached lookup of one key
    std::string path;
    std::string movedAside;
    std::unique_ptr<SaveWriter> writer;  // null for an in-memory store
    std::uint64_t savesAsked = 0;
    std::map<std::string, TouchedKey, std::less<>> touched;
};

}  // namespace gw
