/*
 * Makes each sprite from the texture of the same name, keeps it in a map for later calls, and
 * registers that lookup as the resolver for the Sprite asset type.
 */
#include "platform/ui/Sprite.h"

#include <map>
#include <string>

namespace gw {
namespace {

std::shared_ptr<Asset> Resolve(std::string_view name) { return Sprite::Find(name); }

[[maybe_unused]] const bool registered = (AssetRegistry::SetResolver(Sprite::kTypeName, Resolve), true);

}  // namespace

std::shared_ptr<Sprite> Sprite::Find(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byName;
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    auto texture = Texture::Find(name);
    // A miss is not stored, so the same name is tried afresh on the next call.
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->texture = std::move(texture);
    byName.emplace(sprite->name, sprite);
    return sprite;
}

}  // namespace gw
