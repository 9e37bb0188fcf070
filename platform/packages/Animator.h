// Animator: plays keyframe clips (AnimationTrack components on the same object) on its
// object and the objects below it. Enabling it plays defaultClip from its start;
// disabling it stops the clip and leaves the pose where it is. A named trigger plays
// the clip of that name from its start. Clips run on game time (speed times it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/FieldKinds.h"

namespace gw {

class AnimationTrack;

class Animator : public Component {
    GW_TYPE(Animator)
public:
    std::string defaultClip;   // played each time the animator is enabled; "" for none
    float speed = 1.0f;        // clip seconds per second of game time

    /// Plays the clip named `name` from its start. On a disabled animator the trigger
    /// waits and plays when it is enabled. An unknown clip logs an error.
    void SetTrigger(const std::string& name);
    /// The same as SetTrigger.
    void Play(const std::string& clip);
    /// The clip playing or last played ("" before any).
    const std::string& currentClip() const { return current_.value; }
    bool isPlaying() const { return playing_; }
    /// Seconds into the current clip.
    double clipTime() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Registers the type (reaches the private fields the scene sets and dumps read).
    static void Describe(TypeBuilder<Animator>& type);

private:
    struct Bound {
        std::weak_ptr<Component> track;
        std::weak_ptr<GameObject> target;
    };
    bool Begin(const std::string& clip);
    GameObject* Resolve(const std::string& path) const;
    void Sample();

    ReadOnly<std::string> current_;
    std::string pending_;
    std::vector<Bound> bound_;
    double length_ = 0;
    double time_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    int64_t lastNs_ = 0;
};

}  // namespace gw
