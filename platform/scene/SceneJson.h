// Inside the scene reader, over nlohmann-json: JSON text with line and column in its
// errors, and the fault a reader throws at the first problem. Not for scripts (they
// never see JSON).
//
// Provides: parsing with "line L, column C" in syntax errors; a key repeated within
// one object is an error; "//" keys as comments; short value forms for messages.
// Leaves out: positions of values that parse but are wrong (messages name the object
// id and the field instead); JSON5 or comments in the text itself.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gw {

using Json = nlohmann::json;

/// The first problem in a file, already in words ("file: object "x", field "T.f": ...").
class SceneFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Parses `text`; malformed JSON throws SceneFault "<file>: line L, column C: ...".
Json ParseSceneJson(std::string_view text, const std::string& file);
/// The whole file, or false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);
/// Why `path` could not be read: "<path>: no such file" or "<path>: cannot be read".
std::string UnreadableFile(const std::string& path);
/// A short form of a JSON value for "got ..." in messages.
std::string DescribeJson(const Json& value);
/// Throws SceneFault unless every key of `object` is in `allowed` (keys starting with
/// "//" are comments and always allowed).
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const std::string& where);
/// True for a comment key ("//...").
bool IsCommentKey(std::string_view key);

}  // namespace gw
