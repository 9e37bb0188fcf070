// GlInfo: what the window's host asks of OpenGL outside drawing: the version and the
// renderer's name, and the picture on screen read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gw::gl {

/// The context's version as 10 * major + minor (33 for 3.3).
int Version();
/// The renderer's name as the driver gives it ("llvmpipe (LLVM 15.0.7, 256 bits)").
std::string RendererName();
/// True when OpenGL is drawn by the processor (Mesa's llvmpipe, softpipe or swrast).
bool IsSoftwareRenderer();
/// The back buffer's `width` x `height` RGBA pixels, top row first.
std::vector<uint8_t> ReadBackBuffer(int width, int height);

}  // namespace gw::gl
