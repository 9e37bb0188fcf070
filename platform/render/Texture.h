// Texture: a picture for materials, sprites and immediate-mode drawing. Scenes name
// textures by text; see Texture::Find for the names that make one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace gw {

class Texture : public Asset {
    GW_ASSET(Texture)
public:
    static constexpr int kGeneratedSize = 64;  // pixels per side of a generated texture

    int width = 0;                 // pixels
    int height = 0;                // pixels
    std::vector<uint8_t> pixels;   // RGBA, 8 bits each, rows from the top

    /// The colour of one pixel (0..1 per channel); clear outside the picture.
    Color GetPixel(int x, int y) const;

    /// The texture of that name, made on first use and shared after:
    ///   a name given to Register; "solid:<colour>"; "gradient:<top>:<bottom>";
    ///   "checker:<a>:<b>[:<cells>]"; "stripes:<a>:<b>[:<count>]" (vertical stripes);
    ///   or "<path>.png", a file under the texture folder (Resources/Textures/ of the
    ///   game's data unless SetFolder says otherwise).
    /// Colours are "#rrggbb", "#rrggbbaa" or a plain name ("white", "red"). Null when
    /// the name makes no texture (a logged error for a file that cannot be read).
    static std::shared_ptr<Texture> Find(std::string_view name);
    /// Makes `texture` findable under `name` (replacing one of that name).
    static void Register(const std::string& name, std::shared_ptr<Texture> texture);
    /// The folder PNG names are read from (empty, the default: Resources/Textures/ under
    /// the game's data folder). A name that leads outside it, through a link too, is refused.
    static void SetFolder(std::string folder);
    /// A texture of one colour, `size` pixels square.
    static std::shared_ptr<Texture> Solid(const Color& color, int size = kGeneratedSize);
};

}  // namespace gw
