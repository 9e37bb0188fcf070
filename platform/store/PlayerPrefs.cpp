/*
 * Forwards each call to one process-wide current store: the one given to Use(), or else an
 * in-memory store opened when first needed. The choice is made anew on every call, so a switch
 * takes effect with the next read or write.
 */
#include "platform/store/PlayerPrefs.h"

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"

namespace gw {
namespace {

struct PrefsState {
    std::unique_ptr<SaveStore> memory;  // the fallback, made on first need
    SaveStore* current = nullptr;       // the store chosen with Use(); null for memory
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::unique_ptr<SaveStore> OpenMemoryStore() {
    std::string error;
    std::unique_ptr<SaveStore> store = SaveStore::Open(":memory:", &error);
    if (!store) {
        // Only an exhausted process cannot open an in-memory database.
        Log::Error("Saved data: no in-memory store: " + error);
        std::abort();
    }
    return store;
}

}  // namespace

SaveStore& PlayerPrefs::Current() {
    PrefsState& s = State();
    if (s.current) return *s.current;
    if (!s.memory) s.memory = OpenMemoryStore();
    return *s.memory;
}

// The in-memory store is kept meanwhile, so values written there earlier are visible again after
// Use(nullptr).
void PlayerPrefs::Use(SaveStore* store) {
    State().current = store;
}

void PlayerPrefs::ResetForTests() {
    State().current = nullptr;
    // Replacing the old store destroys it, so references got earlier from Current() to the
    // in-memory store must not be used afterwards.
    State().memory = OpenMemoryStore();
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Current().SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // The store refuses NaN and logs it, so the key keeps its earlier value; the false result is
    // not passed on.
    Current().SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Current().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}

void PlayerPrefs::Save() {
    Current().Save();
}

}  // namespace gw
