// What the automation runner needs from the widgets, sounds, scenes and the ad network.
// Each returns an empty text on success, else why the line cannot run.
#pragma once

#include <string>

namespace gw {

class GameObject;
class World;

namespace AutomationHooks {

/// "click", "press" or "release" on the object's control.
std::string Pointer(const std::string& action, GameObject& object);
std::string Slider(GameObject& object, float value);
std::string Type(GameObject& object, const std::string& text);
/// "close" or "click" the full-screen ad on screen.
std::string Ad(const std::string& action);
std::string Load(const std::string& scene);

bool TextOf(GameObject& object, std::string& text);
bool Pref(const std::string& key, std::string& value);
float ListenerVolume();
std::string SceneName();
std::string Dump(World& world);

}  // namespace AutomationHooks
}  // namespace gw
