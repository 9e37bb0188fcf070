/*
 * Turns JSON text into a Material, taking the text from a file under the Materials resource folder
 * when asked by name. ReadMaterialFile checks the name, loads the whole file and hands its text to
 * ParseMaterial, which tests the type of a value before reading it. Failure travels back as false
 * or null with the reason in `error`, and the first one ends the parse, so a caller gets a
 * complete material or none.
 */
#include "platform/render/MaterialFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/render/ColorText.h"
#include "platform/render/Material.h"

namespace gw {
namespace {

using nlohmann::json;

constexpr std::string_view kSuffix = ".material.json";

// `where` is put in front of the message: empty at the top level, and for a slot it gives, say,
// slot "_MainTex": unknown key "scal".
bool OnlyKeys(const json& object, std::initializer_list<const char*> known, const std::string& where,
              std::string& error) {
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) {
            error = where + "unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

bool ReadVec2(const json& slot, const char* key, Vec2& out, const std::string& where, std::string& error) {
    // An absent key counts as success and leaves `out` at the caller's default. The test must come
    // before the lookup, because operator[] on a const json needs the key to exist.
    if (!slot.contains(key)) return true;
    const json& v = slot[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = where + "\"" + key + "\" must be two numbers";
        return false;
    }
    out = Vec2(v[0].get<float>(), v[1].get<float>());
    return true;
}

bool ReadColor(const json& value, Color& out, std::string& error) {
    if (value.is_string()) {
        if (auto c = ParseColor(value.get<std::string>())) {
            out = *c;
            return true;
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1 for the three-number form: [1, 0.5, 0] becomes (1, 0.5, 0, 1). `out`
        // is written only once the last element has passed, so a wrong element falls through to
        // the error with `out` untouched.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) break;
            c[i] = value[i].get<float>();
            if (i + 1 == value.size()) {
                out = Color(c[0], c[1], c[2], c[3]);
                return true;
            }
        }
    }
    error = "\"color\" must be a colour name, \"#rrggbb[aa]\" or 3 to 4 numbers";
    return false;
}

}  // namespace

bool IsMaterialFileName(std::string_view name) {
    // The strict comparison refuses a name that is nothing but the suffix, and keeps the
    // subtraction from wrapping on shorter names.
    return name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix;
}

std::shared_ptr<Material> ParseMaterial(const std::string& text, std::string& error) {
    // The false turns exceptions off, so a syntax error comes back as a discarded value for the
    // next line to catch.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    if (!OnlyKeys(doc, {"color", "shader", "textures"}, "", error)) return nullptr;
    auto m = std::make_shared<Material>();
    if (doc.contains("color") && !ReadColor(doc["color"], m->color, error)) return nullptr;
    if (doc.contains("shader")) {
        if (!doc["shader"].is_string()) {
            error = "\"shader\" must be a text";
            return nullptr;
        }
        m->shader = doc["shader"].get<std::string>();
    }
    if (!doc.contains("textures")) return m;
    if (!doc["textures"].is_object()) {
        error = "\"textures\" must map slot names to textures";
        return nullptr;
    }
    for (const auto& [slot, value] : doc["textures"].items()) {
        const std::string where = "slot \"" + slot + "\": ";
        if (!value.is_object() || !value.contains("texture") || !value["texture"].is_string()) {
            error = where + "needs a \"texture\" name";
            return nullptr;
        }
        if (!OnlyKeys(value, {"texture", "scale", "offset"}, where, error)) return nullptr;
        const std::string textureName = value["texture"].get<std::string>();
        auto texture = Texture::Find(textureName);
        if (!texture) {
            error = where + "no texture \"" + textureName + "\"";
            return nullptr;
        }
        // Declared inside the loop so that one slot's scale cannot carry over to the next.
        Vec2 scale(1, 1), offset(0, 0);
        if (!ReadVec2(value, "scale", scale, where, error) || !ReadVec2(value, "offset", offset, where, error))
            return nullptr;
        m->SetTexture(slot, Ref<Texture>(texture));
        m->SetTextureScale(slot, scale);
        m->SetTextureOffset(slot, offset);
    }
    return m;
}

std::shared_ptr<Material> ReadMaterialFile(std::string_view name, std::string& error) {
    // Must run before the name is joined to the folder path, so that a refused name never reaches
    // the file system.
    if (!IsSafeAssetName(name)) {
        error = "not a file name inside the material folder";
        return nullptr;
    }
    const std::string path = AssetRegistry::ResourceFolder("Materials") + "/" + std::string(name);
    std::ifstream in(path);
    if (!in) {
        error = path + " cannot be opened";
        return nullptr;
    }
    // An empty file leaves this text empty, which ParseMaterial reports as not a JSON object.
    std::stringstream text;
    text << in.rdbuf();
    auto m = ParseMaterial(text.str(), error);
    if (!m) error = path + ": " + error;
    return m;
}

}  // namespace gw
