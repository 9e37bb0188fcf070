// PlayerPrefs: the saved data as the game's scripts see it, a static face over one SaveStore.
// Until a store is chosen with Use(), values live in a throwaway in-memory store, so tests
// and a process without a data folder still work (and keep nothing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/SaveStore.h"

namespace gw {

class PlayerPrefs {
  public:
    /// Writes an int under `key`, committed at once.
    static void SetInt(std::string_view key, std::int32_t value);
    /// Writes a float under `key`, committed at once.
    static void SetFloat(std::string_view key, float value);
    /// Writes a text under `key`, committed at once, byte for byte.
    static void SetString(std::string_view key, std::string_view value);
    /// The int under `key`; `defaultValue` when absent or saved as another type.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    /// The float under `key`; `defaultValue` when absent or saved as another type.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// The text under `key`; `defaultValue` when absent or saved as another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Makes every write so far durable on disk now.
    static void Save();

    /// Serves from `store` (not owned: keep it alive until Use(nullptr)); null goes back to
    /// the in-memory store.
    static void Use(SaveStore* store);
    /// The store now served from.
    static SaveStore& Current();
    /// Drops everything and starts a fresh, empty in-memory store.
    static void ResetForTests();
};

}  // namespace gw
