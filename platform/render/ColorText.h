// Colours written as text in asset names: "#rrggbb", "#rrggbbaa" or a few plain names.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace gw {

/// The colour a text names, or nothing when it names none.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace gw
