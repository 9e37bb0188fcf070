// Rect: an axis-aligned rectangle by its corner and size. Which corner depends on who
// uses it: GUI and screen rectangles are in pixels from the top-left, y growing down;
// widget rectangles inside a canvas are in canvas units from the bottom-left, y up.
#pragma once

#include "platform/core/Math.h"

namespace gw {

struct Rect {
    float x = 0;       // left edge
    float y = 0;       // top edge (screen) or bottom edge (canvas)
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when the point lies inside (left and lower edges included, right and upper not).
    bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace gw
