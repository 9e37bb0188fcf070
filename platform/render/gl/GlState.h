// GlState: what is bound and switched on in OpenGL, kept on our side so that a draw
// sets only what differs from the one before. Someone else drawing in between (the
// widgets' ImGui) leaves it stale: Forget() makes every next call go through.
#pragma once

#include <array>
#include <cstdint>

namespace gw::gl {

class GlState {
public:
    enum Cap { kDepthTest, kBlend, kCullFace, kPolygonOffset, kScissor, kCapCount };
    static constexpr int kTextureUnits = 16;  // what OpenGL 3.3 promises a fragment shader

    void Forget();
    void UseProgram(unsigned program);
    void BindVertexArray(unsigned vao);
    /// Binds `texture` (a 2D one) to `unit` (0 .. kTextureUnits - 1).
    void BindTexture(int unit, unsigned texture);
    void BindFramebuffer(unsigned framebuffer);
    void Set(Cap cap, bool on);
    void DepthMask(bool write);
    /// Which way round a triangle runs on the picture when it faces the eye.
    void FrontFace(bool clockwise);
    void Viewport(int x, int y, int width, int height);

    /// Calls made and calls saved since the counts were last read, for the frame statistics.
    uint64_t calls() const { return calls_; }
    uint64_t saved() const { return saved_; }

private:
    bool Changed(bool same);

    static constexpr unsigned kUnknown = ~0u;
    unsigned program_ = kUnknown, vao_ = kUnknown, framebuffer_ = kUnknown;
    std::array<unsigned, kTextureUnits> textures_{};
    int activeUnit_ = -1;
    std::array<int, kCapCount> caps_{};  // -1 unknown, 0 off, 1 on
    int depthMask_ = -1;
    int frontClockwise_ = -1;
    std::array<int, 4> viewport_{};
    bool viewportKnown_ = false;
    uint64_t calls_ = 0, saved_ = 0;
};

}  // namespace gw::gl
