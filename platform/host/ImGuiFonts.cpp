#include "platform/host/ImGuiFonts.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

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

// The Font Awesome pictograms the screens use, merged into every size. Baking the whole
// set (some 700 glyphs) at every size made the atlas several times larger than the text
// itself; a new pictogram in a screen's text is added here.
constexpr ImWchar kIconRanges[] = {
    0xF005, 0xF005,  // star
    0xF00C, 0xF00D,  // tick, cross
    0xF013, 0xF013,  // gear
    0xF023, 0xF023,  // lock
    0xF026, 0xF028,  // volume off, down, up
    0xF04B, 0xF04C,  // play, pause
    0xF060, 0xF063,  // arrows left, right, up, down
    0xF09C, 0xF09C,  // open lock
    0xF0C9, 0xF0C9,  // menu bars
    0,
};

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

bool ImGuiFonts::UploadAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!pixels || width <= 0 || height <= 0) return false;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    DropAtlas();
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // ImGui's shader multiplies the vertex colour by the texel: white, with the glyph's
    // coverage (and the atlas's solid white pixel) as alpha, as its four-byte atlas reads.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(intptr_t(atlas_)));
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
    return true;
}

void ImGuiFonts::DropAtlas() {
    if (atlas_ == 0) return;
    glDeleteTextures(1, &atlas_);
    atlas_ = 0;
    ImGui::GetIO().Fonts->SetTexID(nullptr);
}

}  // namespace gw
