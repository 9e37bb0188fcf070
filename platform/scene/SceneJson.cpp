/*
 * Reads text files, parses them as JSON and supplies the wording that readers use in their error
 * messages. ReadTextFile answers with false and leaves the reason to UnreadableFile, while
 * ParseSceneJson and CheckKeys throw SceneFault with the file or object named first.
 */
#include "platform/scene/SceneJson.h"

#include "platform/json/StrictJson.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gw {

Json ParseSceneJson(std::string_view text, const std::string& file) {
    json::ParseProblem problem;
    std::optional<Json> doc = json::Parse(text, problem);
    if (doc) return std::move(*doc);
    // A problem without a position is told by its reason alone.
    if (problem.position.empty()) throw SceneFault(file + ": " + problem.reason);
    throw SceneFault(file + ": " + problem.position + ": malformed JSON: " + problem.reason);
}

bool ReadTextFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // Some platforms open a folder as a stream without complaint, so folders are ruled out first.
    // The error_code form keeps the test from throwing.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

std::string UnreadableFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path + ": is a folder, not a file";
    return path + (std::filesystem::exists(path, ec) ? ": cannot be read" : ": no such file");
}

std::string DescribeJson(const Json& value) {
    if (value.is_array()) return "a list of " + std::to_string(value.size()) + " values";
    if (value.is_object()) return "a JSON object";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Long values are cut to 37 characters plus three dots, 40 in all; a value of exactly 40 stays
    // whole.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

bool IsCommentKey(std::string_view key) {
    return key.size() >= 2 && key.substr(0, 2) == "//";
}

void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (IsCommentKey(key) || std::find(allowed.begin(), allowed.end(), key) != allowed.end())
            continue;
        std::string list;
        for (std::string_view a : allowed)
            list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
        throw SceneFault(where + ": unknown key \"" + key + "\" (expected " + list + ")");
    }
}

}  // namespace gw
