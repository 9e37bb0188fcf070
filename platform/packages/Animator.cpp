/*
 * Starts clips by name and plays them on the game clock. SetTrigger, or OnEnable with a waiting or
 * default name, leads to Begin, which resolves the object paths into a list of bindings, resets
 * the times and samples at once. Update then advances the time, wraps or ends it, and has Sample
 * write the pose. Bindings to a listed clip hold raw channel pointers, so that clip must stay
 * owned for as long as they are in use.
 */
#include "platform/packages/Animator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/AnimationTrack.h"

namespace gw {

void Animator::SetTrigger(const std::string& name) {
    if (!isActiveAndEnabled()) {
        // One name can wait: a later trigger replaces an earlier one, and OnEnable prefers it to
        // defaultClip.
        pending_ = name;
        return;
    }
    Begin(name);
}

void Animator::Play(const std::string& clip) { SetTrigger(clip); }

void Animator::OnEnable() {
    lastNs_ = world().gameNanos();
    std::string next = pending_.empty() ? defaultClip : pending_;
    // Cleared before Begin, which samples and so can run scripts; a trigger they leave waiting
    // would be lost if this came afterwards.
    pending_.clear();
    if (!next.empty()) Begin(next);
}

void Animator::OnDisable() { playing_ = false; }

// Walks down one name at a time: "Arm/Bucket" finds Arm, then Bucket below it. An empty path skips
// the loop and gives the animator's own object; a name that is not found ends the walk with null.
GameObject* Animator::Resolve(const std::string& path) const {
    Transform* t = &transform();
    size_t start = 0;
    while (t && start < path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        t = t->Find(std::string_view(path).substr(start, end - start));
        start = end + 1;
    }
    return t ? &t->gameObject() : nullptr;
}

bool Animator::HasClip(const std::string& name) const {
    for (const auto& c : gameObject().components())
        if (auto* track = dynamic_cast<AnimationTrack*>(c.get()); track && !track->IsDestroyed() && track->clip == name)
            return true;
    for (const Ref<AnimationClip>& c : clips.Items())
        if (auto clip = c.Lock(); clip && clip->clipName == name) return true;
    return false;
}

// Returns whether a live track carries the name, even if every such track was skipped, so Begin
// does not turn to a listed clip of that name. Skipped tracks add nothing to length or loop. Bound
// tracks ending at 1.5 and 2 seconds give a length of 2.
bool Animator::BindTracks(const std::string& clip, std::vector<Bound>& bound, double& length, bool& loop) const {
    const std::string where = "Animator on '" + gameObject().Path() + "'";
    bool named = false;
    for (const auto& c : gameObject().components()) {
        auto* track = dynamic_cast<AnimationTrack*>(c.get());
        if (!track || track->IsDestroyed() || track->clip != clip) continue;
        named = true;
        if (std::string problem = track->Problem(); !problem.empty()) {
            Log::Error(where + ": a track of clip '" + clip + "' is skipped: " + problem);
            continue;
        }
        GameObject* target = Resolve(track->path);
        if (!target) {
            Log::Error(where + ": clip '" + clip + "' names no object at '" + track->path + "'");
            continue;
        }
        Bound b;
        b.track = c;
        b.target = target->shared_from_this();
        bound.push_back(std::move(b));
        length = std::max(length, double(track->length()));
        loop = loop || track->loop;
    }
    return named;
}

// The first listed clip with the name wins. Its own length and loop setting are used, even when
// some channels find no object.
bool Animator::BindClip(const std::string& name, std::vector<Bound>& bound, double& length, bool& loop) {
    std::shared_ptr<const AnimationClip> clip;
    for (const Ref<AnimationClip>& c : clips.Items())
        if (auto found = c.Lock(); found && found->clipName == name) {
            clip = std::move(found);
            break;
        }
    if (!clip) return false;
    for (const ClipChannel& channel : clip->channels) {
        GameObject* target = Resolve(channel.path);
        if (!target) {
            Log::Error("Animator on '" + gameObject().Path() + "': clip '" + name + "' names no object at '" +
                       channel.path + "'");
            continue;
        }
        const Transform& t = target->transform();
        Bound b;
        b.channel = &channel;
        b.target = target->shared_from_this();
        // The pose is read before Begin samples the new clip, so a cross-fade starts from where
        // the object is now.
        b.fromPosition = t.localPosition();
        b.fromRotation = t.localRotation();
        b.fromScale = t.localScale();
        bound.push_back(std::move(b));
    }
    length = clip->length;
    loop = clip->loop;
    clip_ = std::move(clip);
    return true;
}

// Gathers the bindings in locals first, so an unknown name returns false and leaves the clip that
// was playing as it was.
bool Animator::Begin(const std::string& clip) {
    std::vector<Bound> bound;
    double length = 0;
    bool loop = false;
    // The channels of the clip played before stay alive until the new ones are bound.
    const auto before = clip_;
    if (!BindTracks(clip, bound, length, loop) && !BindClip(clip, bound, length, loop)) {
        Log::Error("Animator on '" + gameObject().Path() + "': no clip named '" + clip + "'");
        return false;
    }
    bound_ = std::move(bound);
    current_ = clip;
    length_ = length;
    loop_ = loop;
    time_ = 0;
    faded_ = 0;
    lastNs_ = world().gameNanos();
    // All state is set before Sample, because a script run from there may call Begin again, and
    // later assignments would overwrite the newer clip's state.
    playing_ = true;
    Sample();
    return true;
}

void Animator::Update() {
    if (!playing_) return;
    const int64_t now = world().gameNanos();
    const double dt = double(now - lastNs_) * 1e-9;
    time_ += dt * speed;
    // Not multiplied by speed: the cross-fade lasts the same game time however fast the clip runs.
    faded_ += dt;
    lastNs_ = now;
    if (time_ >= length_) {
        // Wrapping keeps the overshoot: length 2 and time 4.5 give 0.5. A clip of length 0 takes
        // the other branch even when it loops, since fmod by 0 gives no usable time.
        if (loop_ && length_ > 0) {
            time_ = std::fmod(time_, length_);
        } else {
            time_ = length_;
            // Cleared before the last Sample, so a clip started by a script during it stays
            // playing.
            playing_ = false;
        }
    }
    Sample();
}

void Animator::Sample() {
    // Switching an object on or off runs its scripts, which may start another clip here.
    const std::vector<Bound> bound = bound_;
    // The copied bindings point into this clip's channels, so it is held here in case Begin
    // replaces clip_ during the loop.
    const auto clip = clip_;
    // With crossFade 0.5 and 0.2 seconds passed, blend is 0.4.
    const float blend = crossFade > 0 ? float(std::min(1.0, faded_ / crossFade)) : 1.0f;
    for (const Bound& b : bound) {
        auto target = b.target.lock();
        if (!target || target->IsDestroyed()) continue;
        // A null channel marks a binding made by BindTracks, which stores nothing but
        // AnimationTrack components, so the static cast holds. Tracks take no part in the
        // cross-fade.
        if (!b.channel) {
            auto track = std::static_pointer_cast<AnimationTrack>(b.track.lock());
            if (track && !track->IsDestroyed()) track->Apply(*target, static_cast<float>(time_));
            continue;
        }
        Transform& t = target->transform();
        b.channel->Apply(t, static_cast<float>(time_));
        // The channel has already written its full pose; the blend reads that back as its end
        // point and overwrites it.
        if (blend >= 1) continue;
        switch (b.channel->property) {
            case ClipProperty::Position: t.SetLocalPosition(glm::mix(b.fromPosition, t.localPosition(), blend)); break;
            case ClipProperty::Rotation: t.SetLocalRotation(glm::slerp(b.fromRotation, t.localRotation(), blend)); break;
            case ClipProperty::Scale: t.SetLocalScale(glm::mix(b.fromScale, t.localScale(), blend)); break;
        }
    }
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Field("defaultClip", &Animator::defaultClip)
        .Field("speed", &Animator::speed)
        .Field("clips", &Animator::clips)
        .Field("crossFade", &Animator::crossFade)
        .Field("currentClip", &Animator::current_)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("Play", &Animator::Play);
}

GW_REGISTER(Animator) { Animator::Describe(type); }

}  // namespace gw
