// Text: a line or block of text drawn in its widget's rectangle.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/FieldKinds.h"

namespace gw {

/// Where text sits in its rectangle; scenes name it ("MiddleCenter").
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

inline constexpr EnumName<TextAnchor> kTextAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor, kTextAnchorNames> {};

class Text : public Component {
    GW_TYPE(Text)
public:
    std::string text;
    int fontSize = 14;                          // canvas units
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool raycastTarget = true;                  // takes pointer hits for the widget below
};

}  // namespace gw
