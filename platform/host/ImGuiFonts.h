// ImGuiFonts: the game's typeface in Dear ImGui's font atlas, at a few pixel sizes, so
// that texts of any size are drawn from the nearest bitmap rather than one stretched far.
//
// Provides: DejaVu Sans (or another TrueType file) at 14 to 84 pixels with Latin,
// Latin-1, Latin Extended-A and the common punctuation (dashes, quotes, ellipsis); the
// font nearest a wanted size; the Font Awesome pictograms the screens use (tick, lock,
// pause, gear, arrows... listed in ImGuiFonts.cpp) merged in when installed, so a text
// can carry an icon. Leaves out: other scripts (CJK, Arabic...), bold and
// italic faces, rich-text markup.
#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace gw {

class ImGuiFonts {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kIconFont = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

    /// Adds the font file to the current ImGui context's atlas. When it cannot be read,
    /// ImGui's built-in font is used instead and false is returned with `error` set.
    bool Load(const std::string& path, std::string& error);
    /// The loaded font best suited to draw at `pixels` (the smallest at least as large,
    /// else the largest).
    ImFont* For(float pixels) const;

private:
    struct Sized {
        float pixels;
        ImFont* font;
    };
    std::vector<Sized> fonts_;
};

}  // namespace gw
