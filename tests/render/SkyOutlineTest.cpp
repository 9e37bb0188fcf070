// Where the sky is drawn: above the horizon as the camera sees it (tilted with its roll),
// lower by what the sun's glow reaches below it, nowhere when the camera looks down.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/SkyOutline.h"

namespace gw {
namespace {

// Whether the screen point `p` lies inside the convex outline (anticlockwise).
bool Inside(const std::vector<glm::vec2>& outline, glm::vec2 p) {
    if (outline.size() < 3) return false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-5f) return false;
    }
    return true;
}

// The height above the horizon, in degrees, of the ray through screen point `p`.
float Elevation(const glm::mat4& inverse, glm::vec2 p) {
    const glm::vec4 n = inverse * glm::vec4(p, -1, 1), f = inverse * glm::vec4(p, 1, 1);
    const glm::vec3 d = glm::normalize(glm::vec3(f) / f.w - glm::vec3(n) / n.w);
    return glm::degrees(std::asin(d.y));
}

TEST(SkyOutlineTest, TheSkyIsDrawnWhereARayMayShowMoreThanTheHaze) {
    struct Case {
        const char* what;
        float pitch, roll;   // degrees: the camera's nose up, its right side down
        float sunHeight;     // degrees above the horizon
        float lowest;        // degrees: rays at least this high must be inside
        float highestLeftOut;  // degrees: rays at most this high must be left out
    };
    const Case cases[] = {
        {"level, high sun: the horizon", 0, 0, 60, 0.0f, -1.0f},
        {"looking down, high sun", -20, 0, 60, 0.0f, -1.0f},
        {"rolled, high sun", -10, 25, 60, 0.0f, -1.0f},
        // (the line is straight across the screen: it takes in some rays lower than it must)
        {"low sun: its glow below the horizon", -20, 0, 10, -25.0f, -40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::mat4 view(1);
        view = glm::rotate(view, glm::radians(c.roll), glm::vec3(0, 0, 1));
        view = glm::rotate(view, glm::radians(-c.pitch), glm::vec3(1, 0, 0));
        view = glm::translate(view, glm::vec3(0, -2, 0));
        const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
        const glm::mat4 inverse = glm::inverse(projection * view);
        const float sun = glm::radians(c.sunHeight);
        const std::vector<glm::vec2> outline = SkyOutline(inverse, Vec3(0, std::sin(sun), -std::cos(sun)));
        int in = 0, out = 0;
        for (float y = -0.95f; y <= 0.95f; y += 0.1f)
            for (float x = -0.95f; x <= 0.95f; x += 0.1f) {
                const float e = Elevation(inverse, {x, y});
                const bool inside = Inside(outline, {x, y});
                if (e >= c.lowest) EXPECT_TRUE(inside) << x << ", " << y << " at " << e << " degrees";
                if (e <= c.highestLeftOut) EXPECT_FALSE(inside) << x << ", " << y << " at " << e << " degrees";
                (inside ? in : out)++;
            }
        EXPECT_GT(in, 0);
        EXPECT_GT(out, 0) << "the ground's half of the screen is left out";
    }
}

TEST(SkyOutlineTest, LookingUpTheWholeScreenLookingStraightDownNone) {
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    const Vec3 sun = glm::normalize(Vec3(0.3f, 1, -0.4f));
    const glm::mat4 up = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 12, -1), glm::vec3(0, 0, -1));
    EXPECT_EQ(SkyOutline(glm::inverse(projection * up), sun).size(), 4u);
    const glm::mat4 down = glm::lookAt(glm::vec3(0, 40, 0), glm::vec3(0, 0, -1), glm::vec3(0, 0, -1));
    EXPECT_TRUE(SkyOutline(glm::inverse(projection * down), sun).empty());
}

}  // namespace
}  // namespace gw
