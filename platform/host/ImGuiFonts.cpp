#include "platform/host/ImGuiFonts.h"

#include <imgui.h>

#include <filesystem>

namespace gw {
namespace {

constexpr float kSizes[] = {14, 20, 28, 40, 60, 84};  // pixels

// Zero-terminated pairs of first and last code point; ImGui keeps the pointer.
constexpr ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1
    0x0100, 0x017F,  // Latin Extended-A (names)
    0x2010, 0x2027,  // dashes, quotes, bullet, ellipsis
    0x20AC, 0x20AC,  // euro sign
    0x2190, 0x21FF,  // arrows
    0,
};

// Font Awesome's pictograms, merged into every size: lock, tick, pause, gear, arrows...
constexpr ImWchar kIconRanges[] = {0xF000, 0xF2E0, 0};

}  // namespace

bool ImGuiFonts::Load(const std::string& path, std::string& error) {
    ImGuiIO& io = ImGui::GetIO();
    fonts_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "the font " + path + " is missing; texts use ImGui's small built-in font";
        ImFont* builtIn = io.Fonts->AddFontDefault();
        fonts_.push_back({13, builtIn});
        return false;
    }
    for (float size : kSizes) {
        ImFontConfig config;
        config.OversampleH = size < 30 ? 2 : 1;  // large glyphs are smooth enough as they are
        config.OversampleV = 1;
        ImFont* font = io.Fonts->AddFontFromFileTTF(path.c_str(), size, &config, kRanges);
        if (!font) continue;
        fonts_.push_back({size, font});
        if (std::filesystem::is_regular_file(kIconFont, ec)) {
            ImFontConfig icons = config;
            icons.MergeMode = true;
            icons.GlyphMinAdvanceX = size;  // icons line up in a column
            io.Fonts->AddFontFromFileTTF(kIconFont, size, &icons, kIconRanges);
        }
    }
    if (fonts_.empty()) {
        error = "the font " + path + " cannot be read; texts use ImGui's small built-in font";
        fonts_.push_back({13, io.Fonts->AddFontDefault()});
        return false;
    }
    io.FontDefault = For(28);
    return true;
}

ImFont* ImGuiFonts::For(float pixels) const {
    for (const Sized& s : fonts_)
        if (s.pixels >= pixels) return s.font;
    return fonts_.empty() ? nullptr : fonts_.back().font;
}

}  // namespace gw
