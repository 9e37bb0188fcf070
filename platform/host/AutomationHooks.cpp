/*
 * Carries out input, ad and scene requests on the running game and reads back the state that
 * checks compare. Nothing is kept here between calls: widget input goes to the UiInput of the
 * object's own world, while ads, scenes, preferences and volume are reached through process-wide
 * access points. The two lookups that can miss return false and leave the caller's output string
 * as it was.
 */
#include "platform/host/AutomationHooks.h"

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneDump.h"
#include "platform/sdk/ads/Network.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace gw::AutomationHooks {

std::string Pointer(const std::string& action, GameObject& object) {
    UiInput& input = UiInput::Of(object.world());
    if (action == "click") {
        if (!input.Click(object)) return "'" + object.Path() + "' has no button";
    } else if (action == "press") {
        input.Press(object);
    } else {
        // Every action other than "click" and "press" ends here, so a misspelt word acts as a
        // release; the caller has to check the word first.
        input.Release(object);
    }
    return {};
}

std::string Slider(GameObject& object, float value) {
    return UiInput::Of(object.world()).SetSlider(object, value) ? "" : "'" + object.Path() + "' has no slider";
}

std::string Type(GameObject& object, const std::string& text) {
    return UiInput::Of(object.world()).Type(object, text) ? "" : "'" + object.Path() + "' has no input field";
}

std::string Ad(const std::string& action) {
    auto& network = ads::Network::Instance();
    if (action == "close") return network.CloseFullScreenAd() ? "" : "no full-screen ad is on screen";
    if (action == "click") return network.ClickFullScreenAd() ? "" : "no full-screen ad is on screen";
    return "ad takes close or click";
}

std::string Load(const std::string& scene) {
    // The name is checked before the scene manager sees it. An empty result means only that the
    // name passed, as LoadScene's outcome is not reported.
    if (!IsSafeAssetName(scene)) return "'" + scene + "' is not a scene name";
    SceneManager::LoadScene(scene);
    return {};
}

// The text an object shows: the registered "text" field of its first component that has one.
bool TextOf(GameObject& object, std::string& text) {
    for (const auto& c : object.components()) {
        const TypeInfo* type = TypeRegistry::Instance().Find(c->TypeName());
        const FieldInfo* field = type ? type->FindField("text") : nullptr;
        // A component with an unregistered type, or whose "text" is not a string, is passed over
        // and the search goes on.
        if (!field || field->type.kind != FieldType::Kind::String) continue;
        text = field->get(*c).As<std::string>();
        return true;
    }
    return false;
}

bool Pref(const std::string& key, std::string& value) {
    PrefValue stored;
    if (!PlayerPrefs::Current().Peek(key, &stored)) return false;
    // Wrapped as a touched key to borrow ValueText, so callers get text whatever type is stored.
    TouchedKey k{key, stored, true};
    value = k.ValueText();
    return true;
}

float ListenerVolume() { return AudioListener::volume(); }

std::string SceneName() { return SceneManager::GetActiveSceneName(); }

std::string Dump(World& world) {
    auto json = SceneDump::Json(world);
    auto keys = nlohmann::ordered_json::array();
    for (const TouchedKey& k : PlayerPrefs::Current().TouchedKeys()) {
        nlohmann::ordered_json entry{{"key", k.key}, {"stored", k.stored}};
        // The visit keeps each value's own JSON type instead of turning it into text.
        std::visit([&](const auto& v) { entry["value"] = v; }, k.value);
        keys.push_back(entry);
    }
    json["prefs"] = keys;
    auto kept = nlohmann::ordered_json::array();
    for (GameObject* root : world.Roots())
        if (root->keepAlive) kept.push_back(root->Path());
    json["keptAlive"] = kept;
    json["timeScale"] = world.timeScale();
    json["volume"] = AudioListener::volume();
    json["gameClock"] = world.time();
    json["openedUrls"] = Application::OpenedUrls();
    // Text from outside (a typed name, a damaged save) may not be UTF-8; it must not end the run.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace gw::AutomationHooks
