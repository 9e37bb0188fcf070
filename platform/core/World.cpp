#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace gw {
namespace {

World* current = nullptr;

int64_t ToNanos(double seconds) { return std::llround(seconds * 1e9); }

// Waits and delays are whole microseconds: the game writes them as floats, and 0.1f is a
// hair over 0.1 s, which must not push a wait one frame late.
int64_t DelayNanos(double seconds) { return std::llround(seconds * 1e6) * 1000; }

constexpr int64_t kFixedNs = 20'000'000;
constexpr int64_t kMaxDeltaNs = 333'333'333;
constexpr int64_t kDestroyNow = std::numeric_limits<int64_t>::min();

const char* FaultKind(const std::exception& e) {
    if (dynamic_cast<const MissingReference*>(&e)) return "MissingReference";
    if (dynamic_cast<const IndexOutOfRange*>(&e)) return "IndexOutOfRange";
    return "Exception";
}

void LogFault(const GameObject* object, const char* script, const char* what, const std::exception& e) {
    std::string where = object ? "'" + object->Path() + "'" : std::string("the engine");
    Log::Fault(std::string(FaultKind(e)) + " in " + where + " " + (script ? script : "") + "." +
                   (what ? what : "") + ": " + e.what(),
               current ? current->realtime() : 0.0);
}

// Pre-order list of an object and its descendants.
void Collect(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) Collect(c->gameObject(), out);
}

}  // namespace

void ThrowMissing(const char* label, bool wasSet) {
    std::string what = label ? "'" + std::string(label) + "'" : std::string("a reference");
    throw MissingReference(what + (wasSet ? " was destroyed" : " is not set"));
}

void ThrowIndex(const char* label, long long index, size_t size) {
    std::string what = label ? "'" + std::string(label) + "'" : std::string("a list");
    throw IndexOutOfRange("index " + std::to_string(index) + " is outside " + what + " of " +
                          std::to_string(size));
}

World::WakeBatch::~WakeBatch() {
    if (--world_.batchDepth_ > 0) return;
    std::vector<std::weak_ptr<GameObject>> batch;
    batch.swap(world_.batched_);
    std::vector<std::shared_ptr<GameObject>> live;
    for (auto& w : batch)
        if (auto o = w.lock()) {
            o->pendingWake_ = false;
            live.push_back(std::move(o));
        }
    for (auto& o : live)
        if (!o->destroyed_ && o->activeInHierarchy_) world_.WakeObject(*o);
}

World::World() { current = this; }

World::~World() {
    // Coroutine frames first (they may hold handles), then objects, then systems.
    for (auto& [id, e] : sequences_) e.handle.destroy();
    sequences_.clear();
    for (auto& o : objects_) {
        o->destroyed_ = true;
        for (auto& s : systems_) s->OnObjectRemoved(*o);
    }
    components_.clear();
    objects_.clear();
    systems_.clear();
    if (current == this) current = nullptr;
}

World& World::Current() {
    if (!current) throw std::logic_error("no World is running");
    return *current;
}
World* World::CurrentOrNull() { return current; }
void World::MakeCurrent() { current = this; }

double World::deltaTime() const { return inFixed_ ? kFixedDelta : gameDeltaNs_ * 1e-9; }

void World::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

// ---- The frame ---------------------------------------------------------------------

void World::Tick(double realSeconds) {
    MakeCurrent();
    ticking_ = true;
    ++frame_;
    realDeltaNs_ = std::max<int64_t>(0, ToNanos(realSeconds));
    realNs_ += realDeltaNs_;
    gameDeltaNs_ = std::llround(static_cast<double>(std::min(realDeltaNs_, kMaxDeltaNs)) * timeScale_);
    gameNs_ += gameDeltaNs_;
    accumulatorNs_ += gameDeltaNs_;

    RunFixedSteps();

    std::vector<std::function<void()>> events;
    events.swap(posted_);
    for (auto& e : events) SafeCall(nullptr, "event", "deliver", e);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PumpEvents(realtime());

    RunStarts();
    RunUpdates(&Component::Update, "Update");
    RunSequences();
    RunDelayedCalls();
    RunUpdates(&Component::LateUpdate, "LateUpdate");
    if (guiEnabled_) RunUpdates(&Component::OnGUI, "OnGUI");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Present();
    EndFrame();
}

void World::RunFixedSteps() {
    while (accumulatorNs_ >= kFixedNs) {
        accumulatorNs_ -= kFixedNs;
        inFixed_ = true;
        RunUpdates(&Component::FixedUpdate, "FixedUpdate");
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(kFixedDelta);
        inFixed_ = false;
    }
}

void World::RunStarts() {
    std::vector<Component*> pending;
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        SafeCall(c->owner_, c->TypeName(), "Start", [c] { c->Start(); });
    }
}

void World::RunUpdates(void (Component::*fn)(), const char* what) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        try {
            (c->*fn)();
        } catch (const std::exception& e) {
            LogFault(c->owner_, c->TypeName(), what, e);
        }
    }
}

bool World::SafeCall(const GameObject* object, const char* script, const char* what,
                     const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogFault(object, script, what, e);
        return false;
    }
}

// ---- Objects -----------------------------------------------------------------------

std::shared_ptr<GameObject> World::CreateObjectShared(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    objects_.push_back(object);
    if (batchDepth_ > 0) {
        object->pendingWake_ = true;
        batched_.push_back(object);
    }
    if (parent) {
        parent->children_.push_back(&object->transform_);
        object->transform_.parent_ = parent;
    }
    object->activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
    return object;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return *CreateObjectShared(std::move(name), parent);
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) roots.push_back(o.get());
    return roots;
}

GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyed_ || o->transform_.parent() || o->name != head) continue;
        Transform* t = &o->transform_;
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        while (t && !rest.empty()) {
            const size_t s = rest.find('/');
            t = t->Find(rest.substr(0, s));
            rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
        }
        if (t) return &t->gameObject();
    }
    return nullptr;
}

void World::OnComponentAdded(GameObject& object, Component& c) {
    components_.push_back(&c);
    if (object.pendingWake_ || !object.activeInHierarchy_) return;
    c.awoken_ = true;
    SafeCall(&object, c.TypeName(), "Awake", [&c] { c.Awake(); });
    if (object.activeInHierarchy_ && c.enabled_) EnableComponent(c);
    if (object.activeInHierarchy_) SafeCall(&object, c.TypeName(), "OnApplicationPause", [&c] { c.OnApplicationPause(false); });
}

void World::OnComponentEnabledChanged(Component& c) {
    if (!c.awoken_ || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_) EnableComponent(c);
    else DisableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
    SafeCall(c.owner_, c.TypeName(), "OnEnable", [&c] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    SafeCall(c.owner_, c.TypeName(), "OnDisable", [&c] { c.OnDisable(); });
}

void World::WakeObject(GameObject& object) {
    auto& comps = object.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        Component& c = *comps[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            SafeCall(&object, c.TypeName(), "Awake", [&c] { c.Awake(); });
            if (object.activeInHierarchy_ && c.enabled_) EnableComponent(c);
            if (object.activeInHierarchy_)
                SafeCall(&object, c.TypeName(), "OnApplicationPause", [&c] { c.OnApplicationPause(false); });
        } else if (c.enabled_) {
            EnableComponent(c);
        }
    }
}

void World::SetActive(GameObject& object, bool value) {
    if (object.activeSelf_ == value || object.destroyed_) return;
    object.activeSelf_ = value;
    Transform* parent = object.transform_.parent();
    RefreshActive(object, !parent || parent->gameObject().activeInHierarchy_);
}

void World::OnParentChanged(GameObject& object) {
    Transform* parent = object.transform_.parent();
    RefreshActive(object, !parent || parent->gameObject().activeInHierarchy_);
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    const bool now = object.activeSelf_ && parentActive;
    if (now == object.activeInHierarchy_) return;
    if (now) ActivateTree(object);
    else DeactivateTree(object);
}

void World::ActivateTree(GameObject& root) {
    std::vector<GameObject*> woken;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = true;
        woken.push_back(o);
        auto& kids = o->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* o : woken)
        if (!o->pendingWake_ && o->activeInHierarchy_) WakeObject(*o);
}

void World::DeactivateTree(GameObject& root) {
    std::vector<GameObject*> nodes;
    Collect(root, nodes);
    std::vector<GameObject*> left;
    for (GameObject* o : nodes) {
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        ++o->activation_;
        left.push_back(o);
    }
    sweepSequences_ = true;
    for (GameObject* o : left)
        for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
}

void World::Destroy(GameObject& object, double delay) {
    if (object.destroyed_) return;
    const int64_t at = delay <= 0 ? kDestroyNow : gameNs_ + DelayNanos(delay);
    if (object.destroyAtNs_ == -1 || at < object.destroyAtNs_) object.destroyAtNs_ = at;
    destroyPending_ = true;
}

void World::DestroyImmediate(GameObject& object) {
    if (object.destroyed_) return;
    Remove(object);
    Compact();
}

void World::Compact() {
    // Inside a frame the loops still walk these lists: removed objects stay allocated
    // (marked destroyed, skipped by every loop) until the frame ends.
    if (ticking_) {
        compactPending_ = true;
        return;
    }
    compactPending_ = false;
    // Drop every pointer to a removed component before the objects that own them go.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
}

void World::DontDestroyOnLoad(GameObject& object) { object.transform_.root().gameObject().keepAlive = true; }

void World::DestroySceneObjects() {
    for (GameObject* root : Roots())
        if (!root->keepAlive) Remove(*root);
    Compact();
    if (runningId_ == 0) SweepSequences();
}

void World::Remove(GameObject& root) {
    std::vector<GameObject*> nodes;
    Collect(root, nodes);
    for (GameObject* o : nodes) o->destroyed_ = true;
    for (GameObject* o : nodes) {
        if (o->activeInHierarchy_) {
            o->activeInHierarchy_ = false;
            for (auto& c : o->components_) DisableComponent(*c);
        }
        ++o->activation_;
    }
    sweepSequences_ = true;
    for (GameObject* o : nodes) {
        for (auto& c : o->components_) {
            if (c->awoken_) SafeCall(o, c->TypeName(), "OnDestroy", [&c] { c->OnDestroy(); });
            c->destroyed_ = true;
        }
        for (auto& s : systems_) s->OnObjectRemoved(*o);
    }
    root.transform_.Unlink();
}

void World::EndFrame() {
    if (destroyPending_) {
        destroyPending_ = false;
        std::vector<GameObject*> due;
        for (auto& o : objects_) {
            if (o->destroyed_ || o->destroyAtNs_ == -1) continue;
            if (o->destroyAtNs_ <= gameNs_) due.push_back(o.get());
            else destroyPending_ = true;
        }
        for (GameObject* o : due)
            if (!o->destroyed_) Remove(*o);
        if (!due.empty()) {
            Compact();
        }
    }
    std::vector<std::function<void()>> calls;
    calls.swap(endOfFrame_);
    for (auto& c : calls) SafeCall(nullptr, "engine", "end of frame", c);
    ticking_ = false;
    if (compactPending_) Compact();
    if (sweepSequences_) SweepSequences();
}

void World::SweepSequences() {
    sweepSequences_ = false;
    std::vector<uint64_t> dead;
    for (auto& [id, e] : sequences_) {
        auto owner = e.owner.lock();
        if (e.dead || !owner || owner->destroyed_ || owner->activation_ != e.activation) dead.push_back(id);
    }
    for (uint64_t id : dead) Kill(id);
}

void World::Post(std::function<void()> call) { posted_.push_back(std::move(call)); }
void World::AtEndOfFrame(std::function<void()> call) { endOfFrame_.push_back(std::move(call)); }

void World::SetApplicationPaused(bool paused) {
    appPaused_ = paused;
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->awoken_ || !c->owner_->activeInHierarchy_) continue;
        SafeCall(c->owner_, c->TypeName(), "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

// ---- Sequences ---------------------------------------------------------------------

SequenceHandle World::StartSequence(GameObject& owner, const Component* starter, Sequence sequence) {
    if (!sequence.Valid()) return {};
    if (!owner.activeInHierarchy_ || owner.destroyed_) {
        Log::Error("Cannot start a sequence on '" + owner.Path() + "': the object is inactive");
        return {};
    }
    const uint64_t id = nextSequenceId_++;
    SequenceEntry& e = sequences_[id];
    e.handle = sequence.Release();
    e.owner = owner.shared_from_this();
    e.starter = starter;
    e.ownerName = owner.Path();
    e.starterType = starter ? starter->TypeName() : "GameObject";
    e.activation = owner.activation_;
    e.lastFrame = frame_;
    ++sequenceCount_;
    const uint64_t outer = std::exchange(runningId_, id);
    const bool alive = Step(id, e);
    runningId_ = outer;
    if (alive) Schedule(id, sequences_.at(id));
    return {id};
}

bool World::Step(uint64_t id, SequenceEntry& e) {
    e.handle.resume();
    auto& promise = e.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            auto owner = e.owner.lock();
            LogFault(owner.get(), e.starterType.c_str(), "sequence", ex);
        } catch (...) {
            Log::Error("Unknown fault in a sequence on '" + e.ownerName + "'");
        }
        Kill(id);
        return false;
    }
    auto owner = e.owner.lock();
    const bool alive = !e.dead && owner && !owner->destroyed_ && owner->activation_ == e.activation &&
                       owner->activeInHierarchy_;
    if (e.handle.done() || !alive) {
        Kill(id);
        return false;
    }
    return true;
}

void World::Schedule(uint64_t id, SequenceEntry& e) {
    const auto& p = e.handle.promise();
    switch (p.clock) {
        case WaitClock::Game: gameWaits_.push({gameNs_ + DelayNanos(p.seconds), wakeOrder_++, id}); break;
        case WaitClock::Real: realWaits_.push({realNs_ + DelayNanos(p.seconds), wakeOrder_++, id}); break;
        default: frameWaits_.push_back(id); break;
    }
}

void World::Kill(uint64_t id) {
    auto it = sequences_.find(id);
    if (it == sequences_.end()) return;
    it->second.handle.destroy();
    sequences_.erase(it);
    --sequenceCount_;
}

void World::StopSequence(SequenceHandle handle) {
    auto it = sequences_.find(handle.id);
    if (it == sequences_.end()) return;
    if (runningId_ == handle.id) it->second.dead = true;  // its step is running: end it after
    else Kill(handle.id);
}

void World::StopSequencesOf(const Component& starter) {
    std::vector<uint64_t> ids;
    for (auto& [id, e] : sequences_)
        if (e.starter == &starter) ids.push_back(id);
    for (uint64_t id : ids) StopSequence({id});
}

void World::RunSequences() {
    std::vector<uint64_t> due;
    due.swap(frameWaits_);
    while (!gameWaits_.empty() && gameWaits_.top().at <= gameNs_) {
        due.push_back(gameWaits_.top().id);
        gameWaits_.pop();
    }
    while (!realWaits_.empty() && realWaits_.top().at <= realNs_) {
        due.push_back(realWaits_.top().id);
        realWaits_.pop();
    }
    for (uint64_t id : due) {
        auto it = sequences_.find(id);
        if (it == sequences_.end()) continue;
        SequenceEntry& e = it->second;
        if (e.lastFrame == frame_) {  // already ran this frame: at most one step a frame
            frameWaits_.push_back(id);
            continue;
        }
        auto owner = e.owner.lock();
        if (e.dead || !owner || owner->destroyed_ || owner->activation_ != e.activation) {
            Kill(id);
            continue;
        }
        e.lastFrame = frame_;
        const uint64_t outer = std::exchange(runningId_, id);
        const bool alive = Step(id, e);
        runningId_ = outer;
        if (alive) Schedule(id, sequences_.at(id));
    }
}

// ---- Delayed calls -----------------------------------------------------------------

void World::Invoke(Component& target, std::string name, double delay) {
    const TypeInfo* type = TypeRegistry::Instance().Find(target.TypeName());
    if (!type || !type->FindOp(name)) {
        Log::Error(std::string("Invoke: ") + target.TypeName() + " has no operation '" + name + "'");
        return;
    }
    delayed_.push_back({target.shared_from_this(), &target, std::move(name),
                        gameNs_ + DelayNanos(std::max(0.0, delay)), delayedOrder_++, frame_});
}

void World::CancelInvoke(const Component& target, std::string_view name) {
    std::erase_if(delayed_, [&](const DelayedCall& d) { return d.key == &target && d.name == name; });
}

bool World::IsInvoking(const Component& target, std::string_view name) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const DelayedCall& d) { return d.key == &target && d.name == name; });
}

void World::RunDelayedCalls() {
    if (delayed_.empty()) return;
    std::vector<DelayedCall> due;
    std::erase_if(delayed_, [&](DelayedCall& d) {
        if (d.at > gameNs_ || d.madeInFrame == frame_) return false;
        due.push_back(std::move(d));
        return true;
    });
    std::sort(due.begin(), due.end(),
              [](const DelayedCall& a, const DelayedCall& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (DelayedCall& d : due) {
        auto target = d.target.lock();
        if (!target || target->IsDestroyed()) continue;
        TypeRegistry::Instance().Call(target->gameObject(), target.get(), d.name, {});
    }
}

// ---- Script-facing helpers ---------------------------------------------------------

void Destroy(GameObject& object, double delay) { object.world().Destroy(object, delay); }
void Destroy(const Ref<GameObject>& object, double delay) { Destroy(object.Get(), delay); }
void DontDestroyOnLoad(GameObject& object) { object.world().DontDestroyOnLoad(object); }

}  // namespace gw
