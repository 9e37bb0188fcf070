/*
 * Answers questions about the current OpenGL context and copies its back buffer into memory;
 * everything here needs a context current on the calling thread.
 */
#include "platform/render/gl/GlInfo.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>

namespace gw::gl {

int Version() { return epoxy_gl_version(); }

std::string RendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null when it fails, and a std::string must not be built from null.
    return name ? name : "";
}

bool IsSoftwareRenderer() {
    std::string renderer = RendererName();
    std::transform(renderer.begin(), renderer.end(), renderer.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

std::vector<uint8_t> ReadBackBuffer(int width, int height) {
    std::vector<uint8_t> upsideDown(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    std::vector<uint8_t> rows(upsideDown.size());
    const size_t row = size_t(width) * 4;
    // OpenGL delivers the bottom row first, so with a height of 3, row 0 of the result comes from
    // row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&upsideDown[size_t(height - 1 - y) * row], row, &rows[size_t(y) * row]);
    return rows;
}

}  // namespace gw::gl
