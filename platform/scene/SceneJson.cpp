#include "platform/scene/SceneJson.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace gw {
namespace {

// nlohmann reports "...parse error at line 3, column 7: <reason>"; keep the reason.
std::string Reason(const std::string& what) {
    const size_t column = what.find("column ");
    if (column == std::string::npos) return what;
    const size_t colon = what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The library counts lines and columns itself; fall back to the byte offset.
std::string Position(const std::string& what, size_t byte) {
    const size_t at = what.find("at line ");
    const size_t colon = at == std::string::npos ? at : what.find(':', at);
    if (colon != std::string::npos) return what.substr(at + 3, colon - at - 3);
    return "byte " + std::to_string(byte);
}

}  // namespace

Json ParseSceneJson(std::string_view text, const std::string& file) {
    // The library keeps the last of two equal keys; a second "fields" would silently
    // drop the first, so a repeated key is an error.
    std::vector<std::set<std::string>> keys;
    std::string repeated;
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start)
            keys.emplace_back();
        else if (event == Json::parse_event_t::object_end && !keys.empty())
            keys.pop_back();
        else if (event == Json::parse_event_t::key && !keys.empty() &&
                 !keys.back().insert(parsed.get<std::string>()).second && repeated.empty())
            repeated = parsed.get<std::string>();
        return true;
    };
    try {
        Json doc = Json::parse(text.begin(), text.end(), watch);
        if (!repeated.empty())
            throw SceneFault(file + ": the key \"" + repeated +
                             "\" appears twice in one JSON object");
        return doc;
    } catch (const Json::parse_error& e) {
        throw SceneFault(file + ": " + Position(e.what(), e.byte) +
                         ": malformed JSON: " + Reason(e.what()));
    }
}

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

std::string UnreadableFile(const std::string& path) {
    std::error_code ec;
    return path + (std::filesystem::exists(path, ec) ? ": cannot be read" : ": no such file");
}

std::string DescribeJson(const Json& value) {
    if (value.is_array()) return "a list of " + std::to_string(value.size()) + " values";
    if (value.is_object()) return "a JSON object";
    std::string text = value.dump();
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
