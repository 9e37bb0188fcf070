// Texture names and pictures. PNG files are decoded by stb_image (Debian's libstb holds
// the implementation): 8-bit RGBA out, whatever the file; other image formats and
// mipmaps are left out.
#include "platform/render/Texture.h"

#include "platform/core/InsideFolder.h"

#include <stb_image.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/render/ColorText.h"

namespace gw {
namespace {

// The map's transparent comparison lets Find look up a string_view without building a std::string
// first. The map shares ownership, so a texture stays alive here even when nobody else holds it.
struct TextureState {
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> byName;
    std::string folder;  // empty: the game's Resources/Textures
};

// A local static is built on first call, so the state is ready even for code that runs while other
// globals are still being initialised.
TextureState& State() {
    static TextureState state;
    return state;
}

// The loop runs one step past the end to push the last part, so "solid:" gives "solid" and "", and
// empty text gives one empty part. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Empty text means the argument was left out and gives `fallback`; zero, signs and other
// characters give nullopt, so callers can divide by the result.
std::optional<int> Count(std::string_view text, int fallback) {
    if (text.empty()) return fallback;
    int n = 0;
    for (char c : text) {
        // The size is tested before the next digit is added, which keeps n far from overflow:
        // "99999" stops at 9999, while "9999" passes because n was 999 at its last test.
        if (c < '0' || c > '9' || n > 4096) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1) return std::nullopt;
    return n;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// A generated picture: each pixel's colour from its position.
std::shared_ptr<Texture> Paint(int size, const std::function<Color(int x, int y)>& colorAt) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = size;
    t->pixels.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color c = colorAt(x, y);
            uint8_t* p = &t->pixels[(static_cast<size_t>(y) * size + x) * 4];
            for (int i = 0; i < 4; ++i) p[i] = Byte(c[i]);
        }
    return t;
}

using Maker = std::function<std::shared_ptr<Texture>(const std::vector<std::string_view>& args)>;

// The two limits count the arguments after the kind. Generate checks them before calling `make`,
// so a maker may index up to minArgs without a test of its own.
struct Generator {
    std::string_view kind;
    size_t minArgs, maxArgs;
    Maker make;
};

std::optional<std::pair<Color, Color>> TwoColors(const std::vector<std::string_view>& a) {
    auto c0 = ParseColor(a[0]);
    auto c1 = ParseColor(a[1]);
    if (!c0 || !c1) return std::nullopt;
    return std::make_pair(*c0, *c1);
}

const std::vector<Generator>& Generators() {
    constexpr int n = Texture::kGeneratedSize;
    static const std::vector<Generator> table{
        {"solid", 1, 1,
         [](const auto& a) -> std::shared_ptr<Texture> {
             auto c = ParseColor(a[0]);
             return c ? Texture::Solid(*c) : nullptr;
         }},
        {"gradient", 2, 2,
         [](const auto& a) -> std::shared_ptr<Texture> {
             auto c = TwoColors(a);
             if (!c) return nullptr;
             // Dividing by n - 1 makes both ends exact: row 0 is the first colour and row 63 gives
             // 63 / 63 = 1, the second.
             return Paint(n, [c](int, int y) { return glm::mix(c->first, c->second, y / float(n - 1)); });
         }},
        {"checker", 2, 3,
         [](const auto& a) -> std::shared_ptr<Texture> {
             auto c = TwoColors(a);
             auto cells = Count(a.size() > 2 ? a[2] : std::string_view(), 8);
             if (!c || !cells) return nullptr;
             // With 8 cells each is 64 / 8 = 8 pixels wide. Above 64 cells the division gives 0,
             // and the minimum of 1 keeps the maker below from dividing by zero.
             const int cell = std::max(1, n / *cells);
             return Paint(n, [c, cell](int x, int y) { return ((x / cell + y / cell) % 2) ? c->second : c->first; });
         }},
        {"stripes", 2, 3,
         [](const auto& a) -> std::shared_ptr<Texture> {
             auto c = TwoColors(a);
             auto count = Count(a.size() > 2 ? a[2] : std::string_view(), 8);
             if (!c || !count) return nullptr;
             // One count is a pair of bands, one of each colour: 8 gives bands of 64 / 16 = 4
             // pixels.
             const int band = std::max(1, n / (*count * 2));
             return Paint(n, [c, band](int x, int) { return (x / band) % 2 ? c->second : c->first; });
         }},
    };
    return table;
}

std::shared_ptr<Texture> Generate(std::string_view name) {
    auto parts = Split(name, ':');
    // A name without a colon is a single part and makes nothing.
    if (parts.size() < 2) return nullptr;
    const std::vector<std::string_view> args(parts.begin() + 1, parts.end());
    for (const Generator& g : Generators())
        if (g.kind == parts[0] && args.size() >= g.minArgs && args.size() <= g.maxArgs) return g.make(args);
    return nullptr;
}

bool EndsWithPng(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

std::shared_ptr<Texture> LoadPng(std::string_view name) {
    if (!IsSafeAssetName(name)) {  // a name from a scene stays inside the folder
        Log::Error("Texture: [" + std::string(name) + "] is not a file name inside the texture folder");
        return nullptr;
    }
    const std::string& folder = State().folder;
    const std::string base = folder.empty() ? AssetRegistry::ResourceFolder("Textures") : folder;
    const std::string shown = base + "/" + std::string(name);
    std::string why;
    const std::optional<std::string> path = ResolveInside(base, std::string(name), why);
    if (!path) {
        Log::Error("Texture: [" + shown + "] " + why);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count,
    // so sizes below use 4 instead.
    unsigned char* data = stbi_load(path->c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture: [" + shown + "] could not be read: " + stbi_failure_reason());
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Asset> Resolve(std::string_view name) { return Texture::Find(name); }

// Initialising this constant runs SetResolver at start-up; the comma expression only supplies a
// value to store.
[[maybe_unused]] const bool registered = (AssetRegistry::SetResolver(Texture::kTypeName, Resolve), true);

}  // namespace

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Known names are tried first, so a registered texture wins over a generator or file of the same
// name. Failures are not remembered, so a bad name is tried, and a bad file logged, on each call.
std::shared_ptr<Texture> Texture::Find(std::string_view name) {
    auto& byName = State().byName;
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    std::shared_ptr<Texture> t = EndsWithPng(name) ? LoadPng(name) : Generate(name);
    if (!t) return nullptr;
    t->name = std::string(name);
    byName.emplace(std::string(name), t);
    return t;
}

// `texture` must not be null, since its name is written here. Holders of a replaced texture keep
// the old one.
void Texture::Register(const std::string& name, std::shared_ptr<Texture> texture) {
    texture->name = name;
    State().byName[name] = std::move(texture);
}

// Affects later loads only: names already found keep their pictures.
void Texture::SetFolder(std::string folder) { State().folder = std::move(folder); }

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
    return Paint(size, [color](int, int) { return color; });
}

}  // namespace gw
