/*
 * Keeps the latest frame, by copy or by swap, and counts both alike.
 */
#include <utility>

#include "platform/render/RenderBackend.h"

namespace gw {

void RecordingBackend::Render(const RenderFrame& frame) {
    last_ = frame;
    ++frames_;
}

void RecordingBackend::Forget(const GameObject& object) {
    for (MeshDraw& d : last_.meshes)
        if (d.object == &object) d.object = nullptr;
}

void RecordingBackend::Keep(RenderFrame& frame) {
    // The caller gets the older frame's buffers to refill.
    std::swap(last_, frame);
    ++frames_;
}

}  // namespace gw
