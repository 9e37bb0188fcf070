// Asset: a shared resource a scene names by text (an audio clip, a sprite, a texture, a
// material). Each asset type registers a resolver that finds or makes one by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace gw {

class Asset {
public:
    static constexpr const char* kTypeName = "Asset";
    virtual ~Asset() = default;
    virtual const char* TypeName() const { return kTypeName; }
    std::string name;
};

#define GW_ASSET(Name)                                          \
public:                                                         \
    static constexpr const char* kTypeName = #Name;             \
    const char* TypeName() const override { return kTypeName; } \
                                                                \
private:

class AssetRegistry {
public:
    using Resolver = std::function<std::shared_ptr<Asset>(std::string_view name)>;
    /// Sets how assets of `typeName` are found by name (null result: no such asset).
    static void SetResolver(std::string_view typeName, Resolver resolver);
    /// The asset of that type and name, or null.
    static std::shared_ptr<Asset> Resolve(std::string_view typeName, std::string_view name);
    static bool HasResolver(std::string_view typeName);

    /// The folder holding the game's Scenes/ and Resources/ (the scene root sets it);
    /// empty means the working folder.
    static void SetDataRoot(std::string dir);
    static const std::string& DataRoot();
    /// Where files of one kind live: DataRoot()/Resources/<kind> ("Sounds", "Textures").
    static std::string ResourceFolder(std::string_view kind);
};

/// True for a usable scene, resource or file name: non-empty parts joined by "/", none
/// starting with ".", no backslash or control characters.
bool IsSafeAssetName(std::string_view name);

}  // namespace gw
