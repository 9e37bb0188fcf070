/*
 * Turns a colour written as text into four channels from 0 to 1. The table of plain names is
 * searched first, then the text is read as hex digits; whatever fits neither gives nothing.
 */
#include "platform/render/ColorText.h"

#include <array>
#include <cctype>

namespace gw {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 12> kNamed{{
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"brown", {0.45f, 0.3f, 0.15f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"clear", {0, 0, 0, 0}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
    // Names must match whole and in lower case, while hex digits may be in either case.
    for (const NamedColor& n : kNamed)
        if (n.name == text) return n.color;
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 1 and stays so when only six digits follow.
    Color c{0, 0, 0, 1};
    // Each pass reads the two digits after i: "#ff8000" gives 255, 128 and 0, so 1, 0.502 and 0.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

}  // namespace gw
