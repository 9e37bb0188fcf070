// Utf8: text that comes from outside the game (typed, pasted, read back from saved data)
// is made valid UTF-8 before widgets, saved data or JSON writers see it.
#pragma once

#include <string>
#include <string_view>

namespace gw {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);
/// `text` with every ill-formed sequence replaced by U+FFFD, one per maximal bad run start
/// (the Unicode "maximal subpart" rule); valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

}  // namespace gw
