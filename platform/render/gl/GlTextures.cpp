/*
 * Turns game textures into GL textures on demand, with one entry per texture, edge mode and colour
 * space. Get is the way in: it finds or makes the entry, calls Upload when the entry is new or no
 * longer matches, and hands back the GL name. Upload fills the levels, sets the sampling and scans
 * the pixels for the Look. Entries hold the game's texture weakly and so never keep it alive;
 * Sweep removes those whose texture is gone, Drop those of one texture.
 */
#include "platform/render/gl/GlTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/render/gl/GlInfo.h"

namespace gw {
namespace {

void SetSampling(GlTextures::Edges edges, float anisotropy) {
    const GLint wrap = edges == GlTextures::Edges::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // At 1 the parameter is left alone: the driver may lack the extension, and setting it would
    // then be a GL error.
    if (anisotropy > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
}

/// Uploads the levels below level 0 of a `width` x `height` RGBA picture, each the
/// rounded average of 2 x 2 pixels of the one above (the last row or column of an odd
/// size is left out, as OpenGL's level sizes are rounded down).
void UploadSmallerLevels(int width, int height, const uint8_t* pixels, GLint format) {
    // `above` starts as a copy of level 0 and then takes over each finished level, so a level is
    // made from the one just before it. A 5 x 3 picture gets the levels 2 x 1 and 1 x 1.
    std::vector<uint8_t> above(pixels, pixels + size_t(width) * size_t(height) * 4), below;
    for (int level = 1; width > 1 || height > 1; ++level) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        below.resize(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y) {
            // The clamps matter once a side is down to 1: in a 1 x 4 level x0 and x1 are both
            // column 0, which then counts twice, and the division by 4 stays right.
            const size_t row0 = size_t(std::min(2 * y, height - 1)) * size_t(width);
            const size_t row1 = size_t(std::min(2 * y + 1, height - 1)) * size_t(width);
            for (int x = 0; x < w; ++x) {
                const size_t x0 = size_t(std::min(2 * x, width - 1)), x1 = size_t(std::min(2 * x + 1, width - 1));
                for (size_t c = 0; c < 4; ++c) {
                    const unsigned sum = above[(row0 + x0) * 4 + c] + above[(row0 + x1) * 4 + c] +
                                         above[(row1 + x0) * 4 + c] + above[(row1 + x1) * 4 + c];
                    // Adding 2 rounds to the nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4
                    // gives 11 where 43 / 4 would give 10.
                    below[(size_t(y) * size_t(w) + size_t(x)) * 4 + c] = uint8_t((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        above.swap(below);
        width = w;
        height = h;
    }
}

}  // namespace

GlTextures::GlTextures(bool cpuMipmaps) : cpuMipmaps_(cpuMipmaps) {
    // A software renderer filters anisotropically at several times the cost of the whole
    // frame: there, trilinear filtering only.
    if (!gl::IsSoftwareRenderer() && (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        GLfloat most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        anisotropy_ = std::min(8.0f, float(most));
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const auto blank = [&](unsigned& name, GLint format, const uint8_t (&rgba)[4]) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, format, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // A 1 x 1 picture has no smaller levels, so level 0 alone is complete for the trilinear
        // filter set here.
        SetSampling(Edges::Repeat, anisotropy_);
    };
    // The direction (0, 0, 1) as a normal map stores it: -1 .. 1 is squeezed into 0 .. 255, so 0
    // becomes about 128 and 1 becomes 255.
    const uint8_t flat[4] = {128, 128, 255, 255};
    blank(whiteSrgb_, GL_SRGB8_ALPHA8, white);
    blank(whiteLinear_, GL_RGBA8, white);
    blank(flatNormal_, GL_RGBA8, flat);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlTextures::~GlTextures() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.name);
    glDeleteTextures(1, &white_);
    for (unsigned* name : {&whiteSrgb_, &whiteLinear_, &flatNormal_}) glDeleteTextures(1, name);
}

// Too few pixel bytes for the stated size count as unusable, and Upload relies on that when it
// reads width * height * 4 bytes. The caller's Look is reset first, so an unusable texture reports
// opaque white, which matches the white texture returned for it.
unsigned GlTextures::Get(const std::shared_ptr<const Texture>& texture, Edges edges, Look* look, Space space) {
    const bool usable = texture && texture->width > 0 && texture->height > 0 &&
                        texture->pixels.size() >= size_t(texture->width) * size_t(texture->height) * 4;
    if (look) *look = Look{};
    if (!usable) return space == Space::Srgb ? whiteSrgb_ : white_;
    // A key seen for the first time gets an empty entry here, and its name of 0 then leads to
    // Upload.
    Entry& e = entries_[Key{texture.get(), edges, space}];
    // A texture freed and another made at the same address is a new picture.
    const bool stale = e.texture.lock() != texture;
    // Goes by the buffer's address and the size, not by the contents: after writing into the same
    // buffer, Drop is what makes the next Get upload again.
    const bool replaced = e.pixels != texture->pixels.data() || e.width != texture->width || e.height != texture->height;
    if (e.name == 0 || stale || replaced) {
        e.texture = texture;
        Upload(e, *texture, edges, space);
    }
    if (look) *look = e.look;
    return e.name;
}

void GlTextures::Upload(Entry& e, const Texture& texture, Edges edges, Space space) {
    // A stale or replaced entry keeps its GL name and gets the new picture under it.
    if (e.name == 0) glGenTextures(1, &e.name);
    // Whatever the active unit holds is put back: a caller may be binding its pictures.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so texture v = 0 is the picture's top edge.
    const GLint format = space == Space::Srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
    if (cpuMipmaps_) UploadSmallerLevels(texture.width, texture.height, texture.pixels.data(), format);
    else glGenerateMipmap(GL_TEXTURE_2D);
    SetSampling(edges, anisotropy_);
    e.pixels = texture.pixels.data();
    const size_t bytes = size_t(texture.width) * size_t(texture.height) * 4;
    const uint8_t* p = texture.pixels.data();
    // The first pixel is what the others are compared with, brought to 0 .. 1: a byte of 51
    // becomes 0.2. It speaks for the whole picture only while oneColour holds.
    e.look = Look{true, true, Color(p[0], p[1], p[2], p[3]) / 255.0f};
    // Ends as soon as both answers are no, since later pixels cannot turn either back to yes.
    for (size_t i = 0; i < bytes && (e.look.opaque || e.look.oneColour); i += 4) {
        e.look.opaque = e.look.opaque && p[i + 3] == 255;
        e.look.oneColour = e.look.oneColour && std::equal(p + i, p + i + 4, p);
    }
    e.width = texture.width;
    e.height = texture.height;
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

void GlTextures::Drop(const Texture* texture) {
    // One texture can have up to four entries (two edge modes times two spaces), so the walk goes
    // on after a hit. The pointer is only compared, never followed.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.texture == texture) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace gw
