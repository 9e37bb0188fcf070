// The blended ground's surfaces: which pictures a "Terrain" material holds for each, and
// how the splat picture weighs them. The ground is grass where nothing else is painted; the
// splat picture's red, green, blue and alpha are the weights of dirt, gravel, mud and
// asphalt (grass takes what they leave of 1).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/FieldKinds.h"

namespace gw {

enum class GroundLayer { Grass, Dirt, Gravel, Mud, Asphalt };

inline constexpr int kGroundLayerCount = 5;

inline constexpr EnumName<GroundLayer> kGroundLayerNames[] = {
    {"Grass", GroundLayer::Grass},     {"Dirt", GroundLayer::Dirt},
    {"Gravel", GroundLayer::Gravel},   {"Mud", GroundLayer::Mud},
    {"Asphalt", GroundLayer::Asphalt},
};

template <>
struct FieldTraits<GroundLayer> : NamedEnumTraits<GroundLayer, kGroundLayerNames> {};

/// The material slots of one surface: its colour picture and its normal map (roughness in
/// the normal map's alpha). Grass uses the material's main slots.
struct GroundLayerSlots {
    const char* color;
    const char* normal;
};

inline constexpr std::array<GroundLayerSlots, kGroundLayerCount> kGroundLayerSlots = {{
    {"_MainTex", "_BumpMap"},
    {"_DirtTex", "_DirtNormal"},
    {"_GravelTex", "_GravelNormal"},
    {"_MudTex", "_MudNormal"},
    {"_AsphaltTex", "_AsphaltNormal"},
}};

/// The shader name of a blended-ground material, and its two pictures beside the layers':
/// the splat picture (made by the level's ground, 0..1 across it) and a large-scale
/// variation that keeps the tiles from showing.
inline constexpr const char* kGroundShader = "Terrain";
inline constexpr const char* kGroundSplatSlot = "_SplatMap";
inline constexpr const char* kGroundVariationSlot = "_VariationMap";

/// The layer named `name` ("Grass", "Dirt", ...), if any.
inline std::optional<GroundLayer> GroundLayerNamed(std::string_view name) {
    for (const auto& n : kGroundLayerNames)
        if (name == n.name) return n.value;
    return std::nullopt;
}

}  // namespace gw
