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

    /// Puts the atlas on the graphics card in place of the one ImGui's OpenGL backend made
    /// (call after ImGui_ImplOpenGL3_CreateDeviceObjects, with its context current): one
    /// byte a pixel, read as white with that byte for alpha, where the backend's takes four
    /// (16 MB for the atlas of every size, in the memory of a software renderer). The
    /// atlas's CPU copies and the font files it was built from are let go; ImGui keeps
    /// the glyphs. False when there is no atlas to upload.
    bool UploadAtlas();
    /// Deletes the uploaded atlas (before ImGui_ImplOpenGL3_Shutdown, context current).
    void DropAtlas();

private:
    struct Sized {
        float pixels;
        ImFont* font;
    };
    std::vector<Sized> fonts_;
    unsigned atlas_ = 0;  // GL texture name
};

}  // namespace gw
