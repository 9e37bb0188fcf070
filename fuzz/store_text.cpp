// Fuzz target: texts in the saved data. Any bytes as a key and a value (split at the first
// zero byte) are written, read back well-formed, and survive a strict JSON dump.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/core/Utf8.h"
#include "platform/store/Store.h"

using namespace gw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshState();
    const std::string_view text = fuzz::Text(data, size);
    const size_t zero = text.find('\0');
    const std::string_view key = text.substr(0, zero);
    const std::string_view value = zero == std::string_view::npos ? std::string_view() : text.substr(zero + 1);
    static std::unique_ptr<SaveStore> store = [] {
        std::string error;
        return SaveStore::Open(":memory:", &error);
    }();
    if (!store) std::abort();
    if (!store->SetString(key, value)) return 0;
    const std::string back = store->GetString(key, "");
    if (!IsValidUtf8(back) || back != ValidUtf8(value)) std::abort();
    (void)nlohmann::json{{"value", back}}.dump();  // throws on bytes that are not UTF-8
    return 0;
}
