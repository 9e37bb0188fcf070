#include "platform/render/SkyOutline.h"

#include <algorithm>
#include <cmath>

namespace gw {

std::vector<glm::vec2> SkyOutline(const glm::mat4& inverseViewProjection, const Vec3& towardsSun) {
    // The ray through a point of the screen, as the sky's shader makes it (not normalised).
    const auto ray = [&](glm::vec2 p) {
        const glm::vec4 nearPoint = inverseViewProjection * glm::vec4(p, -1, 1);
        const glm::vec4 farPoint = inverseViewProjection * glm::vec4(p, 1, 1);
        return glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w;
    };
    const std::vector<glm::vec2> screen = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // A ray shows more than the haze when it points above the horizon, or below it within
    // the glow's reach of the sun: its height over its length at least -reach.
    const float sunHeight = std::asin(std::clamp(towardsSun.y, -1.0f, 1.0f));
    const float reach = std::sin(std::clamp(glm::radians(kSunGlowDegrees) - sunHeight, 0.0f, glm::half_pi<float>()));
    // Height is affine across the screen and length at most the longest corner's, so
    // height + reach * longest >= 0 holds wherever a ray may show sky (and a little more).
    float longest = 0;
    for (const glm::vec2& p : screen) longest = std::max(longest, glm::length(ray(p)));
    const float base = ray({0, 0}).y, across = ray({1, 0}).y - base, up = ray({0, 1}).y - base;
    const auto side = [&](glm::vec2 p) { return base + across * p.x + up * p.y + (reach + 1e-3f) * longest; };
    // The screen's square cut by that line (one pass of Sutherland and Hodgman's clipping).
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < screen.size(); ++i) {
        const glm::vec2 a = screen[i], b = screen[(i + 1) % screen.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    if (out.size() < 3) out.clear();
    return out;
}

}  // namespace gw
