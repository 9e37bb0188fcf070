// MaterialFile: materials kept as files, "<path>.material.json" under Resources/Materials/:
//   {"color": "#ffffff", "shader": "Standard",
//    "textures": {"_MainTex": {"texture": "dirt.png", "scale": [25, 25], "offset": [0, 0]},
//                 "_BumpMap": {"texture": "dirt-normal.png", "scale": [25, 25]}}}
// Every key is optional; a key we do not know is an error, so a typing slip shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace gw {

class Material;

/// True for a name that MaterialFile reads (it ends in ".material.json").
bool IsMaterialFileName(std::string_view name);
/// The material in the file `name`; null with `error` set when it cannot be read, or a
/// texture it names cannot be made.
std::shared_ptr<Material> ReadMaterialFile(std::string_view name, std::string& error);
/// The material that the JSON `text` describes (as above).
std::shared_ptr<Material> ParseMaterial(const std::string& text, std::string& error);

}  // namespace gw
