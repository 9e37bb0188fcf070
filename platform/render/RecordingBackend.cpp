#include <utility>

#include "platform/render/RenderBackend.h"

namespace gw {

void RecordingBackend::Render(const RenderFrame& frame) {
    last_ = frame;
    ++frames_;
}

void RecordingBackend::Keep(RenderFrame& frame) {
    std::swap(last_, frame);
    ++frames_;
}

}  // namespace gw
