// Animator: plays keyframe clips on its object and the objects below it: the
// AnimationTrack components on the same object, or else the clips of a model file it
// lists (a model with animations carries one on its root, listing them). Enabling it
// plays defaultClip from its start; disabling it stops the clip and leaves the pose where
// it is. A named trigger plays the clip of that name from its start. Clips run on game
// time (speed times it). With crossFade above 0 a model's clip starts from the pose the
// objects are in and reaches its own over that many seconds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/FieldKinds.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/packages/AnimationClip.h"

namespace gw {

class AnimationTrack;

class Animator : public Component {
    GW_TYPE(Animator)
public:
    std::string defaultClip;   // played each time the animator is enabled; "" for none
    float speed = 1.0f;        // clip seconds per second of game time
    List<Ref<AnimationClip>> clips;  // a model's clips, played by their names
    float crossFade = 0.0f;    // seconds of game time a model's clip blends in from the pose before it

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
    /// True when a clip of that name is on this animator (a track or a listed clip).
    bool HasClip(const std::string& name) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Registers the type (reaches the private fields the scene sets and dumps read).
    static void Describe(TypeBuilder<Animator>& type);

private:
    struct Bound {
        std::weak_ptr<Component> track;           // a track's, or
        const ClipChannel* channel = nullptr;     // a listed clip's channel
        std::weak_ptr<GameObject> target;
        Vec3 fromPosition{0}, fromScale{1};       // the pose the cross-fade starts from
        Quat fromRotation{1, 0, 0, 0};
    };
    bool Begin(const std::string& clip);
    bool BindTracks(const std::string& clip, std::vector<Bound>& bound, double& length, bool& loop) const;
    bool BindClip(const std::string& clip, std::vector<Bound>& bound, double& length, bool& loop);
    GameObject* Resolve(const std::string& path) const;
    void Sample();

    ReadOnly<std::string> current_;
    std::string pending_;
    std::vector<Bound> bound_;
    std::shared_ptr<const AnimationClip> clip_;  // keeps the channels bound_ points into
    double length_ = 0;
    double time_ = 0;
    double faded_ = 0;  // game seconds since the clip began, for the cross-fade
    bool loop_ = false;
    bool playing_ = false;
    int64_t lastNs_ = 0;
};

}  // namespace gw
