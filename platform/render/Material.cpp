/*
 * Holds a material's texture slots by name and finds whole materials by name through one shared
 * table. Find fills that table on demand from a material file or a texture, while Register puts in
 * materials made in code. Found materials are shared, so a change to one shows for all its
 * holders; Instantiate gives a separate copy.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"
#include "platform/render/MaterialFile.h"

namespace gw {
namespace {

// Built on first use, so it is ready even when called during static initialisation.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& ByName() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
    return byName;
}

std::shared_ptr<Asset> Resolve(std::string_view name) { return Material::Find(name); }

[[maybe_unused]] const bool registered = (AssetRegistry::SetResolver(Material::kTypeName, Resolve), true);

}  // namespace

// Setters create a missing slot here, with its defaults; the getters only look, and answer with
// defaults themselves.
Material::Slot& Material::Edit(std::string_view slot) {
    auto it = slots_.find(slot);
    if (it == slots_.end()) it = slots_.emplace(std::string(slot), Slot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view slot, const Ref<Texture>& texture) {
    Edit(slot).texture = texture.Lock();
}

Ref<Texture> Material::GetTexture(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? Ref<Texture>() : Ref<Texture>(it->second.texture);
}

Vec2 Material::GetTextureOffset(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? Vec2(0, 0) : it->second.offset;
}

void Material::SetTextureOffset(std::string_view slot, const Vec2& offset) {
    Edit(slot).offset = offset;
}

Vec2 Material::GetTextureScale(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? Vec2(1, 1) : it->second.scale;
}

void Material::SetTextureScale(std::string_view slot, const Vec2& scale) {
    Edit(slot).scale = scale;
}

std::vector<std::string> Material::Slots() const {
    std::vector<std::string> names;
    for (const auto& [slot, s] : slots_) names.push_back(slot);
    return names;
}

// The copy is not entered in the table, so Find does not return it.
std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

// Looks in the table first, then treats the name as a material file, as "Default", or as a texture
// to wrap. Failures are not stored, so a later call tries again.
std::shared_ptr<Material> Material::Find(std::string_view name) {
    auto& byName = ByName();
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    std::shared_ptr<Material> m;
    if (IsMaterialFileName(name)) {
        std::string error;
        m = ReadMaterialFile(name, error);
        if (!m) {
            Log::Error("Material: [" + std::string(name) + "] " + error);
            return nullptr;
        }
    } else {
        m = std::make_shared<Material>();
        if (name != "Default") {
            auto texture = Texture::Find(name);
            if (!texture) return nullptr;
            m->SetMainTexture(texture);
        }
    }
    m->name = std::string(name);
    byName.emplace(std::string(name), m);
    return m;
}

// Replaces an entry of the same name; those already holding the old material keep it. The material
// must not be null.
void Material::Register(const std::string& name, std::shared_ptr<Material> material) {
    material->name = name;
    ByName()[name] = std::move(material);
}

}  // namespace gw
