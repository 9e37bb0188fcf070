// StrictJson: the one JSON reader behind every file the game reads (scenes, prefabs,
// build settings, the SDK settings), over nlohmann-json's event parser.
//
// Provides: one pass without recursion, so the time grows with the file and a deeply
// nested file cannot overflow the stack; "line L, column C" in syntax errors; a key
// repeated within one object is an error (the library would keep the last silently);
// nesting deeper than a limit is an error.
// Leaves out: comments in the text, JSON5, positions of keys that are repeated.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace gw::json {

/// Arrays and objects may nest this deep; no file of ours comes near it.
constexpr size_t kMaxNesting = 512;

struct ParseProblem {
    std::string position;  // "line L, column C", empty when the problem has none
    std::string reason;    // what is wrong, in words
    std::string Text() const { return position.empty() ? reason : position + ": " + reason; }
};

/// Parses `text`; on failure returns none and says why in `problem`.
std::optional<nlohmann::json> Parse(std::string_view text, ParseProblem& problem,
                                    size_t maxNesting = kMaxNesting);

}  // namespace gw::json
