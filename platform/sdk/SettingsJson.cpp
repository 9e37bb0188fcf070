/*
 * Turns text or a whole file into JSON, reporting failure as an empty result plus a phrase without
 * a subject, so that a caller can put the file's name in front of it.
 */
#include "platform/sdk/SettingsJson.h"

#include <fstream>
#include <sstream>

#include "platform/json/StrictJson.h"

namespace gw::sdk {

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    json::ParseProblem problem;
    std::optional<Json> parsed = json::Parse(text, problem);
    if (!parsed) error = "is not valid JSON: " + problem.Text();
    return parsed;
}

std::optional<Json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), error);
}

}  // namespace gw::sdk
