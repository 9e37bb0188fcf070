/*
 * Each setter compares the value asked for with the remembered one through Changed, and reaches
 * OpenGL only where they differ, storing the new value in the same step. Forget marks the whole
 * memory as unknown, so the next setting of each state goes through. The two counters run on
 * through Forget.
 */
#include "platform/render/gl/GlState.h"

#include <epoxy/gl.h>

namespace gw::gl {
namespace {

// Indexed by Cap, so the order must be that of the enum: a new Cap needs its GL name at the same
// place here.
constexpr GLenum kCaps[GlState::kCapCount] = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL,
                                               GL_SCISSOR_TEST};

}  // namespace

void GlState::Forget() {
    program_ = vao_ = framebuffer_ = kUnknown;
    textures_.fill(kUnknown);
    activeUnit_ = -1;
    caps_.fill(-1);
    depthMask_ = -1;
    frontClockwise_ = -1;
    viewportKnown_ = false;
}

// Counts one per setter call, even where BindTexture goes on to make two GL calls.
bool GlState::Changed(bool same) {
    if (same) {
        ++saved_;
        return false;
    }
    ++calls_;
    return true;
}

void GlState::UseProgram(unsigned program) {
    if (Changed(program_ == program)) glUseProgram(program_ = program);
}

void GlState::BindVertexArray(unsigned vao) {
    if (Changed(vao_ == vao)) glBindVertexArray(vao_ = vao);
}

void GlState::BindTexture(int unit, unsigned texture) {
    if (!Changed(textures_[size_t(unit)] == texture)) return;
    // The unit is switched only once a bind is known to be needed, so a saved bind leaves
    // activeUnit_ as it was.
    if (activeUnit_ != unit) glActiveTexture(GLenum(GL_TEXTURE0 + (activeUnit_ = unit)));
    glBindTexture(GL_TEXTURE_2D, textures_[size_t(unit)] = texture);
}

void GlState::BindFramebuffer(unsigned framebuffer) {
    if (Changed(framebuffer_ == framebuffer)) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_ = framebuffer);
}

void GlState::Set(Cap cap, bool on) {
    int& known = caps_[size_t(cap)];
    if (!Changed(known == int(on))) return;
    known = on;
    if (on) glEnable(kCaps[cap]);
    else glDisable(kCaps[cap]);
}

void GlState::DepthMask(bool write) {
    if (Changed(depthMask_ == int(write))) glDepthMask((depthMask_ = write) ? GL_TRUE : GL_FALSE);
}

void GlState::FrontFace(bool clockwise) {
    if (Changed(frontClockwise_ == int(clockwise))) glFrontFace((frontClockwise_ = clockwise) ? GL_CW : GL_CCW);
}

void GlState::Viewport(int x, int y, int width, int height) {
    const std::array<int, 4> v{x, y, width, height};
    if (!Changed(viewportKnown_ && viewport_ == v)) return;
    viewport_ = v;
    viewportKnown_ = true;
    glViewport(x, y, width, height);
}

}  // namespace gw::gl
