#include "platform/render/RenderBackend.h"

namespace gw {

void RecordingBackend::Render(const RenderFrame& frame) {
    last_ = frame;
    ++frames_;
}

}  // namespace gw
