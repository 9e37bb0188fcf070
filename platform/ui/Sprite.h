// Sprite: a picture an Image shows. Sprites are named like textures (see Texture::Find):
// "solid:#ff8800", "gradient:#203040:#405060", "checker:white:grey", "avatar.png", or a
// name registered in code.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/render/Texture.h"

namespace gw {

class Sprite : public Asset {
    GW_ASSET(Sprite)
public:
    std::shared_ptr<Texture> texture;

    /// The sprite of that name, made on first use and shared after; null when the name
    /// makes no texture.
    static std::shared_ptr<Sprite> Find(std::string_view name);
};

}  // namespace gw
