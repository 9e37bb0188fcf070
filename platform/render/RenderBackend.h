// RenderBackend: the seam between the engine's picture of a frame and whatever draws
// it. The headless host keeps the RecordingBackend; the windowed host puts its OpenGL
// backend here.
#pragma once

#include "platform/render/RenderFrame.h"

namespace gw {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws one frame; `frame` and what it points to are valid during the call only.
    virtual void Render(const RenderFrame& frame) = 0;
};

/// Draws nothing; keeps the last frame and counts frames, for tests and automation.
class RecordingBackend : public RenderBackend {
public:
    void Render(const RenderFrame& frame) override;
    /// Keeps `frame` without copying it; `frame` is left holding the one kept before.
    void Keep(RenderFrame& frame);
    const RenderFrame& lastFrame() const { return last_; }
    /// Its draws of `object` name no object from now on (the object is going).
    void Forget(const GameObject& object);
    int64_t framesRendered() const { return frames_; }

private:
    RenderFrame last_;
    int64_t frames_ = 0;
};

}  // namespace gw
