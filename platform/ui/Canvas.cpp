#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/ProcessState.h"
#include "platform/core/TypeRegistry.h"

namespace gw {
namespace {
float gUiScale = 1.0f;
GW_PROCESS_RESET(UiScale) { gUiScale = 1.0f; }
}  // namespace

float Canvas::uiScale() { return gUiScale; }
void Canvas::SetUiScale(float scale) { gUiScale = Mathf::Clamp(scale, kMinUiScale, kMaxUiScale); }

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return gUiScale;
    // Blend the width and height ratios in log space, so that a screen twice as wide
    // and half as tall as the reference keeps the scale at 1 when matching halfway.
    const float logW = std::log2(float(Screen::width()) / referenceResolution.x);
    const float logH = std::log2(float(Screen::height()) / referenceResolution.y);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m) * gUiScale;
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

GW_REGISTER(Canvas) {
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace gw
