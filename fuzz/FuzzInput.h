// What every fuzz target shares: the input as text, and a quiet, fresh game state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/sdk/Sdk.h"

namespace gw::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Puts process-wide values and the stand-ins back to app start, with the log quiet, so
/// one input cannot change how the next one runs.
inline void FreshState() {
    Log::SetEcho(false);
    Log::ClearCapture();
    ResetProcessState();
    sdk::Reset();
}

}  // namespace gw::fuzz
