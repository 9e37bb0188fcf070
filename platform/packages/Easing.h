// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
#pragma once

#include "platform/core/FieldKinds.h"

namespace gw {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine };

inline constexpr EnumName<Ease> kEaseNames[] = {
    {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},     {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
};

template <>
struct FieldTraits<Ease> : NamedEnumTraits<Ease, kEaseNames> {};

/// `t` (clamped to 0..1) along the curve.
float Evaluate(Ease ease, float t);

}  // namespace gw
