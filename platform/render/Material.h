// Material: how a surface is drawn: a colour and textures by slot name, each slot with
// its own offset and scale in UV units (1 = one whole texture width or height).
// Renderers hold per-object copies, so changing one object's material leaves every
// other object that shares the asset as it was.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/FieldKinds.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace gw {

/// How a surface's alpha counts: ignored, a cut-out at alphaCutoff, or blended over
/// what lies behind it.
enum class AlphaMode { Opaque, Mask, Blend };

inline constexpr EnumName<AlphaMode> kAlphaModeNames[] = {
    {"Opaque", AlphaMode::Opaque}, {"Mask", AlphaMode::Mask}, {"Blend", AlphaMode::Blend}};

class Material : public Asset {
    GW_ASSET(Material)
public:
    static constexpr const char* kMainTex = "_MainTex";  // the main texture's slot (colour)
    static constexpr const char* kNormalMap = "_BumpMap";  // tangent-space normals
    /// Metal and roughness as a model file keeps them: roughness in green, metal in blue.
    static constexpr const char* kMetallicRoughnessMap = "_MetallicRoughnessMap";
    static constexpr const char* kRoughnessMap = "_RoughnessMap";  // roughness in red
    static constexpr const char* kEmissionMap = "_EmissionMap";    // glow colour

    Color color{1, 1, 1, 1};      // multiplies the textures; as the eye sees it (sRGB)
    /// "Standard" is lit by the sun and the sky; "Unlit" shows its colour as it is.
    std::string shader = "Standard";
    float metallic = 0.0f;        // 0 plastic, paint, dirt .. 1 bare metal
    float roughness = 1.0f;       // 0 mirror-smooth .. 1 matte
    Color emissive{0, 0, 0, 1};   // light of its own (sRGB), times the emission map
    float normalScale = 1.0f;     // strength of the normal map
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;     // Mask: alpha below this is not drawn

    /// Puts `texture` in `slot` (keeping the slot's offset and scale).
    void SetTexture(std::string_view slot, const Ref<Texture>& texture);
    /// The texture in `slot`; an empty handle when the slot has none.
    Ref<Texture> GetTexture(std::string_view slot) const;
    Ref<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(const Ref<Texture>& texture) { SetTexture(kMainTex, texture); }

    /// The UV offset of `slot`; (0, 0) for a slot never offset.
    Vec2 GetTextureOffset(std::string_view slot) const;
    void SetTextureOffset(std::string_view slot, const Vec2& offset);
    /// The UV scale (tiling) of `slot`; (1, 1) for a slot never scaled.
    Vec2 GetTextureScale(std::string_view slot) const;
    void SetTextureScale(std::string_view slot, const Vec2& scale);
    Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(const Vec2& offset) { SetTextureOffset(kMainTex, offset); }

    /// Every slot that has a texture, an offset or a scale, by name.
    std::vector<std::string> Slots() const;
    /// A copy for one object, named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;

    /// The material of that name: one given to Register, "Default" (plain white), a
    /// file "<path>.material.json" under Resources/Materials/ (see MaterialFile.h; a
    /// logged error when it cannot be read), or else a texture name (see Texture::Find) made into a material with that texture
    /// as its main texture. Null when the name makes neither.
    static std::shared_ptr<Material> Find(std::string_view name);
    /// Makes `material` findable under `name`.
    static void Register(const std::string& name, std::shared_ptr<Material> material);

private:
    struct Slot {
        std::shared_ptr<Texture> texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };
    Slot& Edit(std::string_view slot);
    std::map<std::string, Slot, std::less<>> slots_;
};

template <>
struct FieldTraits<AlphaMode> : NamedEnumTraits<AlphaMode, kAlphaModeNames> {};

}  // namespace gw
