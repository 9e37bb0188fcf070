// SceneDump: the live scene as JSON, for the automation `dump` command and for tests.
// For the host and tests only: it hands out JSON, which scripts never see.
//
//   {"scene": "GamePlay", "objects": [
//     {"name": "Timer", "path": "Canvas/Timer", "tag": "Untagged", "activeSelf": true,
//      "activeInHierarchy": true, "position": [0, 0, 0], "localEulerAngles": [0, 20, 0],
//      "components": [{"type": "Text", "enabled": true, "fields": {"text": "15:00"}}]}]}
//
// Objects come in scene order (each root, then its children depth first). Fields are
// the registered ones; references read as paths ("Canvas/Timer", "Canvas/Timer:Text"),
// assets as their names, event bindings as {"target", "call", "arg"}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace gw {

class World;
struct FieldValue;

class SceneDump {
  public:
    /// The whole live scene of `world`.
    static nlohmann::ordered_json Json(const World& world);
    /// Json(world) as text (`indent` spaces per level; -1: one line).
    static std::string Text(const World& world, int indent = 2);
    /// One field value as the dump writes it.
    static nlohmann::ordered_json Value(const FieldValue& value);
};

}  // namespace gw
