#include "platform/packages/Animator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/AnimationTrack.h"

namespace gw {

void Animator::SetTrigger(const std::string& name) {
    if (!isActiveAndEnabled()) {
        pending_ = name;
        return;
    }
    Begin(name);
}

void Animator::Play(const std::string& clip) { SetTrigger(clip); }

void Animator::OnEnable() {
    lastNs_ = world().gameNanos();
    std::string next = pending_.empty() ? defaultClip : pending_;
    pending_.clear();
    if (!next.empty()) Begin(next);
}

void Animator::OnDisable() { playing_ = false; }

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

bool Animator::Begin(const std::string& clip) {
    const std::string where = "Animator on '" + gameObject().Path() + "'";
    std::vector<Bound> bound;
    double length = 0;
    bool loop = false;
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
        bound.push_back({c, target->shared_from_this()});
        length = std::max(length, double(track->length()));
        loop = loop || track->loop;
    }
    if (!named) {
        Log::Error(where + ": no clip named '" + clip + "'");
        return false;
    }
    bound_ = std::move(bound);
    current_ = clip;
    length_ = length;
    loop_ = loop;
    time_ = 0;
    lastNs_ = world().gameNanos();
    playing_ = true;
    Sample();
    return true;
}

void Animator::Update() {
    if (!playing_) return;
    const int64_t now = world().gameNanos();
    time_ += double(now - lastNs_) * 1e-9 * speed;
    lastNs_ = now;
    if (time_ >= length_) {
        if (loop_ && length_ > 0) {
            time_ = std::fmod(time_, length_);
        } else {
            time_ = length_;
            playing_ = false;
        }
    }
    Sample();
}

void Animator::Sample() {
    // Switching an object on or off runs its scripts, which may start another clip here.
    const std::vector<Bound> bound = bound_;
    for (const Bound& b : bound) {
        auto track = std::static_pointer_cast<AnimationTrack>(b.track.lock());
        auto target = b.target.lock();
        if (track && target && !track->IsDestroyed() && !target->IsDestroyed())
            track->Apply(*target, static_cast<float>(time_));
    }
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Field("defaultClip", &Animator::defaultClip)
        .Field("speed", &Animator::speed)
        .Field("currentClip", &Animator::current_)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("Play", &Animator::Play);
}

GW_REGISTER(Animator) { Animator::Describe(type); }

}  // namespace gw
