#include "platform/sdk/SettingsJson.h"

#include <fstream>
#include <sstream>

namespace gw::sdk {

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "is not valid JSON";
        return std::nullopt;
    }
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
