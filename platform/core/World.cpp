/*
 * Runs the game world: Tick advances the real and game clocks, then takes fixed steps, events,
 * starts, updates, sequences, delayed calls, late updates, GUI and presenting in a set order, and
 * ends with removals. Lifecycle calls follow from two facts kept on objects and components,
 * whether they are active in the hierarchy and whether they are destroyed, and Relist turns these
 * into membership of the callback lists. Removal marks first and frees later, so loops and
 * callbacks can still meet a removed object within the frame. Sequences and delayed calls live in
 * reused slots, named by an id that pairs the slot index with a generation.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace gw {
namespace {

// Not an owner. The latest world to be constructed, ticked or made current wins, and the
// destructor clears it only if it still points at that world.
World* current = nullptr;

int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Rounds to the nearest nanosecond instead of truncating: 0.0166666667 s becomes 16,666,667 ns.
int64_t ToNanos(double seconds) { return std::llround(seconds * 1e9); }

// Waits and delays are whole microseconds: the game writes them as floats, and 0.1f is a
// hair over 0.1 s, which must not push a wait one frame late.
int64_t DelayNanos(double seconds) { return std::llround(seconds * 1e6) * 1000; }

constexpr int64_t kFixedNs = 20'000'000;
// The longest real frame that game time follows. After a 1 s hitch at scale 1, with an empty
// accumulator, 333,333,333 ns give 16 fixed steps and leave 13,333,333 ns for later frames.
constexpr int64_t kMaxDeltaNs = 333'333'333;
// Lies below every game time, so it is due at the next check and beats any delayed request. It
// also differs from -1, which marks an object with no destruction requested.
constexpr int64_t kDestroyNow = std::numeric_limits<int64_t>::min();

const char* FaultKind(const std::exception& e) {
    if (dynamic_cast<const MissingReference*>(&e)) return "MissingReference";
    if (dynamic_cast<const IndexOutOfRange*>(&e)) return "IndexOutOfRange";
    return "Exception";
}

// Accepts null for the object, script and method name. Without a current world the fault is logged
// at time 0.
void LogFault(const GameObject* object, const char* script, const char* what, const std::exception& e) {
    std::string where = object ? "'" + object->Path() + "'" : std::string("the engine");
    Log::Fault(std::string(FaultKind(e)) + " in " + where + " " + (script ? script : "") + "." +
                   (what ? what : "") + ": " + e.what(),
               current ? current->realtime() : 0.0);
}

// A free slot of `slots`, or a new one at the end.
template <class T>
uint32_t TakeSlot(std::vector<T>& slots, std::vector<uint32_t>& free) {
    // Growing the vector can move its elements, so callers take their reference to the slot only
    // after this returns. A reused slot keeps its generation, which is what tells its old ids from
    // new ones.
    if (free.empty()) {
        slots.emplace_back();
        return static_cast<uint32_t>(slots.size() - 1);
    }
    const uint32_t index = free.back();
    free.pop_back();
    return index;
}

// Pre-order list of an object and its descendants.
void Collect(GameObject& root, std::vector<GameObject*>& out) {
    // A parent is listed before its children, and siblings in child order. Callers take this list
    // before running callbacks, which may change the hierarchy.
    out.push_back(&root);
    for (Transform* c : root.transform().children()) Collect(c->gameObject(), out);
}

}  // namespace

// A negative index means a single reference and adds no bracket. Label "target" with index 2 and
// wasSet true reads: 'target' [2] was destroyed.
void ThrowMissing(const char* label, bool wasSet, int index) {
    std::string what = label ? "'" + std::string(label) + "'" : std::string("a reference");
    if (index >= 0) what += " [" + std::to_string(index) + "]";
    throw MissingReference(what + (wasSet ? " was destroyed" : " is not set"));
}

void ThrowIndex(const char* label, long long index, size_t size) {
    std::string what = label ? "'" + std::string(label) + "'" : std::string("a list");
    throw IndexOutOfRange("index " + std::to_string(index) + " is outside " + what + " of " +
                          std::to_string(size));
}

// Batches nest, and only the outermost one to end wakes anything. Until then, objects created
// inside collect components without Awake, so an Awake can find its siblings already built.
World::WakeBatch::~WakeBatch() {
    if (--world_.batchDepth_ > 0) return;
    std::vector<std::weak_ptr<GameObject>> batch;
    batch.swap(world_.batched_);
    std::vector<std::shared_ptr<GameObject>> live;
    // Every pendingWake_ flag is cleared before the first wake, so a component added by one Awake
    // to a later object of the batch wakes at once. The shared pointers keep the objects allocated
    // while the callbacks run.
    for (auto& w : batch)
        if (auto o = w.lock()) {
            o->pendingWake_ = false;
            live.push_back(std::move(o));
        }
    // Checked again for each object, since an earlier wake may have destroyed it or switched it
    // off.
    for (auto& o : live)
        if (!o->destroyed_ && o->activeInHierarchy_) world_.WakeObject(*o);
}

World::World() { current = this; }

World::~World() {
    // Coroutine frames first (they may hold handles), then objects, then systems.
    for (auto& e : sequences_)
        if (e.handle) e.handle.destroy();
    // Teardown sends no OnDisable or OnDestroy from here: objects are only marked destroyed and
    // reported to the systems, which must therefore outlive this loop.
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

// Inside a fixed step callers see the constant step, elsewhere the capped and scaled frame time,
// so the same code can run from FixedUpdate or Update.
double World::deltaTime() const { return inFixed_ ? kFixedDelta : gameDeltaNs_ * 1e-9; }

// A negative scale becomes 0. At 0 the game clock stands still, with its waits, delayed calls and
// fixed steps, while real-time waits go on.
void World::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

// ---- The frame ---------------------------------------------------------------------

void World::Mark(FrameStep step) {
    // Charges the time since the previous mark to this step, so each mark must come right after
    // the work it names. Repeated marks, as from several fixed steps, add up.
    const int64_t now = SteadyNanos();
    profile_.ns[static_cast<size_t>(step)] += now - markNs_;
    markNs_ = now;
}

void World::Tick(double realSeconds) {
    using S = FrameStep;
    profile_ = {};
    markNs_ = SteadyNanos();
    MakeCurrent();
    Input::BeginFrame();
    // From here until EndFrame clears it, Compact only notes that it is wanted.
    ticking_ = true;
    ++frame_;
    // A negative duration counts as 0, so the real clock never runs backwards.
    realDeltaNs_ = std::max<int64_t>(0, ToNanos(realSeconds));
    realNs_ += realDeltaNs_;
    // The cap comes before the scale: a 1 s frame at scale 0.5 adds 166,666,667 ns of game time.
    // The real clock above has already taken the full second.
    gameDeltaNs_ = std::llround(static_cast<double>(std::min(realDeltaNs_, kMaxDeltaNs)) * timeScale_);
    gameNs_ += gameDeltaNs_;
    accumulatorNs_ += gameDeltaNs_;
    Mark(S::Clocks);

    RunFixedSteps();

    std::vector<std::function<void()>> events;
    // Taken out first, so a call posted by an event waits for the next frame instead of extending
    // this loop. Calls posted during the fixed steps are still delivered now.
    events.swap(posted_);
    for (auto& e : events) SafeCall(nullptr, "event", "deliver", e);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PumpEvents(realtime());
    Mark(S::Events);

    // Comes before the updates, so a component enabled by an event gets Start in this frame, while
    // one enabled during Update gets it in the next.
    RunStarts();
    Mark(S::Start);
    RunUpdates(updates_, &Component::Update, "Update");
    Mark(S::Update);
    RunSequences();
    Mark(S::Sequences);
    RunDelayedCalls();
    Mark(S::DelayedCalls);
    RunUpdates(lateUpdates_, &Component::LateUpdate, "LateUpdate");
    Mark(S::LateUpdate);
    if (guiEnabled_) RunUpdates(guis_, &Component::OnGUI, "OnGUI");
    Mark(S::OnGUI);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Present();
    Mark(S::Present);
    EndFrame();
    Mark(S::EndOfFrame);
    if (profileLog_) profileLog_->Add(profile_);
}

void World::RunFixedSteps() {
    // What is left below one step carries over: 50 ms gives two steps and keeps 10 ms. A short
    // frame may give none.
    while (accumulatorNs_ >= kFixedNs) {
        accumulatorNs_ -= kFixedNs;
        ++profile_.fixedSteps;
        inFixed_ = true;
        RunUpdates(fixedUpdates_, &Component::FixedUpdate, "FixedUpdate");
        Mark(FrameStep::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(kFixedDelta);
        Mark(FrameStep::FixedStep);
        inFixed_ = false;
    }
}

void World::RunStarts() {
    std::vector<Component*> pending;
    // Components enabled by a Start call queue up for the next frame.
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        // Cleared before the checks, so a component that is inactive now can be queued again when
        // it is next enabled.
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before Relist, which reads it, and before Start, so a Start that throws is not run a
        // second time and the component still gets its updates.
        c->started_ = true;
        Relist(*c);
        SafeCall(c->owner_, c->TypeName(), "Start", [c] { c->Start(); });
    }
}

// The catch sits inside the pass, so a fault in one component is logged and the others still run.
void World::RunUpdates(CallbackList& list, void (Component::*fn)(), const char* what) {
    list.Pass([&](Component* c) {
        try {
            (c->*fn)();
        } catch (const std::exception& e) {
            LogFault(c->owner_, c->TypeName(), what, e);
        }
    });
}

void World::Relist(Component& c) {
    // Callback lists hold only components that have started, so no Update can come before Start.
    // Call this after any change to one of these four conditions.
    const bool runs = c.started_ && c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_;
    const uint8_t want = runs ? c.callbacks_ : 0;
    // The bits that differ are the lists to change. If a component with Update and LateUpdate is
    // disabled, want is 0, both bits differ and it leaves both lists; a second call finds no
    // difference and returns.
    const uint8_t changed = want ^ c.listed_;
    if (!changed) return;
    c.listed_ = want;
    const std::pair<uint8_t, CallbackList*> lists[] = {
        {kFixedUpdateCallback, &fixedUpdates_}, {kUpdateCallback, &updates_},
        {kLateUpdateCallback, &lateUpdates_}, {kOnGUICallback, &guis_}};
    for (auto [bit, list] : lists) {
        if (!(changed & bit)) continue;
        if (want & bit) list->Add(&c, c.order_);
        else list->Remove(c.order_);
    }
}

void World::RelistObject(GameObject& o) {
    for (auto& c : o.components_) Relist(*c);
}

// Returns false when the call threw. The fault is logged and goes no further, so one script cannot
// stop the frame or the rest of a lifecycle pass.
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
        // Holds back Awake for components added to this object until the outermost batch ends.
        object->pendingWake_ = true;
        batched_.push_back(object);
    }
    if (parent) {
        // Linked directly, without OnParentChanged: the object has no components yet, so there is
        // nothing to wake and its active state can simply be set below.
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

// The first part must name a root, and each further part is looked up under the last match. For
// "A/B/C" the head is "A" and rest goes "B/C", "C", empty. If the path breaks off under one root,
// the next root of the same name is tried.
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
    // Numbers only grow and are never reused, so each component keeps one fixed key in the
    // callback lists.
    c.order_ = nextComponentOrder_++;
    components_.push_back(&c);
    // Awake is only put off: WakeObject calls it when the batch ends or the object becomes active.
    if (object.pendingWake_ || !object.activeInHierarchy_) return;
    c.awoken_ = true;
    SafeCall(&object, c.TypeName(), "Awake", [&c] { c.Awake(); });
    // Asked again because Awake itself may have switched the object off or disabled the component.
    // If Awake already caused OnEnable, enableCalled_ prevents a second one.
    if (object.activeInHierarchy_ && c.enabled_) EnableComponent(c);
    if (object.activeInHierarchy_) SafeCall(&object, c.TypeName(), "OnApplicationPause", [&c] { c.OnApplicationPause(false); });
}

void World::OnComponentEnabledChanged(Component& c) {
    // Before Awake or on an inactive object only the lists are considered; OnEnable is then left
    // to WakeObject.
    Relist(c);
    if (!c.awoken_ || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_) EnableComponent(c);
    else DisableComponent(c);
}

// OnEnable and OnDisable strictly alternate through enableCalled_, however often the state is
// reported.
void World::EnableComponent(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    // Start is queued once in a component's life at most: enabling, disabling and enabling again
    // before the next RunStarts leaves a single entry.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
    SafeCall(c.owner_, c.TypeName(), "OnEnable", [&c] { c.OnEnable(); });
}

// A queued Start stays in the queue; RunStarts drops it if the component is still disabled by
// then.
void World::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    SafeCall(c.owner_, c.TypeName(), "OnDisable", [&c] { c.OnDisable(); });
}

void World::WakeObject(GameObject& object) {
    auto& comps = object.components_;
    // Walks by index and reads the size each time, as Awake may add components and move the array.
    // One added that way has been woken by OnComponentAdded already, so it is not woken again
    // here.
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
    // Under an inactive parent only this flag changes. No callback runs until the parent becomes
    // active.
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

// The whole tree is marked active before the first Awake, so callbacks see a consistent hierarchy.
// A child that is switched off itself is skipped together with everything below it.
void World::ActivateTree(GameObject& root) {
    std::vector<GameObject*> woken;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = true;
        RelistObject(*o);
        woken.push_back(o);
        auto& kids = o->transform_.children();
        // Pushed in reverse, so the first child is popped first and objects wake parent first, in
        // child order.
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
        RelistObject(*o);
        // Makes the object's sequences stale for good. One started at activation 3 sees 4 after
        // this, and switching the object on again does not bring 3 back.
        ++o->activation_;
        left.push_back(o);
    }
    sweepSequences_ = true;
    // Callbacks come last, once every object of the tree reads as inactive.
    for (GameObject* o : left)
        for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
}

void World::Destroy(GameObject& object, double delay) {
    if (object.destroyed_) return;
    const int64_t at = delay <= 0 ? kDestroyNow : gameNs_ + DelayNanos(delay);
    // The earliest request wins: after a 5 s delay, one of 2 s brings the end forward, but a later
    // one of 10 s does not put it off. Delays run on the game clock.
    if (object.destroyAtNs_ == -1 || at < object.destroyAtNs_) object.destroyAtNs_ = at;
    destroyPending_ = true;
}

// The callbacks run before this returns, but within a frame the memory is kept until the frame
// ends.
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

// The mark goes on the root because DestroySceneObjects looks only at roots, so keeping a child
// keeps its whole tree.
void World::DontDestroyOnLoad(GameObject& object) { object.transform_.root().gameObject().keepAlive = true; }

void World::DestroySceneObjects() {
    for (GameObject* root : Roots())
        if (!root->keepAlive) Remove(*root);
    Compact();
    // If this was called from inside a sequence step, the sweep waits for the end of the frame;
    // Remove has left its flag set.
    if (runningDepth_ == 0) SweepSequences();
}

void World::Remove(GameObject& root) {
    std::vector<GameObject*> nodes;
    Collect(root, nodes);
    // The whole tree is marked before any callback, so a script that destroys or deactivates part
    // of it from OnDisable or OnDestroy finds nothing left to do.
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
            // OnDestroy goes only to components that had Awake, after every OnDisable in the tree.
            // The component's own destroyed_ is set after it, so it is not yet marked while its
            // OnDestroy runs.
            if (c->awoken_) SafeCall(o, c->TypeName(), "OnDestroy", [&c] { c->OnDestroy(); });
            c->destroyed_ = true;
            Relist(*c);
        }
        for (auto& s : systems_) s->OnObjectRemoved(*o);
    }
    // Only the root leaves its parent; the links inside the removed tree stay. It comes last, so
    // the callbacks still see where the tree was.
    root.transform_.Unlink();
}

void World::RemoveDueObjects() {
    if (!destroyPending_) return;
    // Lowered first, then raised again by any object still waiting, or by a Destroy made in the
    // callbacks below.
    destroyPending_ = false;
    std::vector<GameObject*> due;
    for (auto& o : objects_) {
        if (o->destroyed_ || o->destroyAtNs_ == -1) continue;
        if (o->destroyAtNs_ <= gameNs_) due.push_back(o.get());
        else destroyPending_ = true;
    }
    for (GameObject* o : due)
        if (!o->destroyed_) Remove(*o);
    if (!due.empty()) Compact();
}

void World::EndFrame() {
    // Objects due go before the end-of-frame calls, so those calls see them as destroyed.
    RemoveDueObjects();
    std::vector<std::function<void()>> calls;
    calls.swap(endOfFrame_);
    for (auto& c : calls) SafeCall(nullptr, "engine", "end of frame", c);
    // A scene loaded just now has woken; what its wake destroyed (a second copy of an
    // object kept across loads) goes before the next frame shows or plays it.
    if (!calls.empty()) RemoveDueObjects();
    // Must be cleared before Compact, which would otherwise only put itself off again.
    ticking_ = false;
    if (compactPending_) Compact();
    if (sweepSequences_) SweepSequences();
}

void World::SweepSequences() {
    sweepSequences_ = false;
    for (uint32_t i = 0; i < sequences_.size(); ++i) {
        const SequenceEntry& e = sequences_[i];
        // A running sequence is passed over, since its frame cannot be destroyed while it
        // executes; Step makes the same checks when it comes back.
        if (e.handle && !e.running &&
            (e.dead || OwnerGone(e) || e.ownerObject->activation_ != e.activation))
            Kill(i);
    }
}

void World::Post(std::function<void()> call) { posted_.push_back(std::move(call)); }
// Runs after all updates and presenting. A call added by another end-of-frame call waits for the
// next frame's end.
void World::AtEndOfFrame(std::function<void()> call) { endOfFrame_.push_back(std::move(call)); }

void World::SetApplicationPaused(bool paused) {
    appPaused_ = paused;
    // The count is fixed up front, so components added by these callbacks are not visited.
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
    const uint32_t index = TakeSlot(sequences_, freeSequences_);
    // Runs parallel to sequences_ under the same index, and must grow with it before the first
    // step can fault and read it.
    origins_.resize(sequences_.size());
    SequenceEntry& e = sequences_[index];
    e.handle = sequence.Release();
    e.ownerObject = &owner;
    e.owner = owner.shared_from_this();
    e.activation = owner.activation_;
    // The first step runs right here and counts as this frame's step.
    e.lastFrame = frame_;
    e.dead = false;
    origins_[index] = {starter, starter ? starter->TypeName() : "GameObject", owner.Path()};
    ++sequenceCount_;
    // Taken before the step, which may finish the sequence and free the slot. The caller then
    // holds an id that finds nothing, so stopping it does nothing.
    const uint64_t id = SlotId(index, e.generation);
    if (Step(index)) Schedule(index);
    return {id};
}

// The low 32 bits are the index and the high 32 the generation: 0x0000000200000003 is slot 3,
// generation 2. If that slot has moved on to generation 3, the id no longer matches.
World::SequenceEntry* World::FindSequence(uint64_t id) {
    const uint32_t index = static_cast<uint32_t>(id);
    if (index >= sequences_.size()) return nullptr;
    SequenceEntry& e = sequences_[index];
    return e.handle && e.generation == static_cast<uint32_t>(id >> 32) ? &e : nullptr;
}

// A weak reference that has not expired keeps the object it points at allocated, so
// `ownerObject` may be read after this says no.
bool World::OwnerGone(const SequenceEntry& e) { return e.owner.expired() || e.ownerObject->destroyed_; }

bool World::Step(uint32_t index) {
    // The step may start sequences, which can move the slots: look the entry up again after.
    const Sequence::Handle handle = sequences_[index].handle;
    // While this is set, StopSequence only marks the entry, so the frame is not destroyed under
    // its own running code.
    sequences_[index].running = true;
    ++runningDepth_;
    handle.resume();
    --runningDepth_;
    SequenceEntry& e = sequences_[index];
    e.running = false;
    auto& promise = e.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            auto owner = e.owner.lock();
            LogFault(owner.get(), origins_[index].starterType, "sequence", ex);
        } catch (...) {
            Log::Error("Unknown fault in a sequence on '" + origins_[index].ownerName + "'");
        }
        Kill(index);
        return false;
    }
    // The step may have stopped its own sequence, or destroyed or switched off its owner. Even if
    // the owner is on again, the changed activation_ ends the sequence.
    const bool alive = !e.dead && !OwnerGone(e) && e.ownerObject->activation_ == e.activation &&
                       e.ownerObject->activeInHierarchy_;
    if (e.handle.done() || !alive) {
        Kill(index);
        return false;
    }
    return true;
}

// Reads the wait that the step left in the promise. With the game clock at 2 s, a 1.5 s game wait
// is due at 3.5 s; anything that is not a timed wait resumes in the next pass.
void World::Schedule(uint32_t index) {
    const SequenceEntry& e = sequences_[index];
    const uint64_t id = SlotId(index, e.generation);
    const auto& p = e.handle.promise();
    switch (p.clock) {
        case WaitClock::Game: gameWaits_.Add({gameNs_ + DelayNanos(p.seconds), wakeOrder_++, id}); break;
        case WaitClock::Real: realWaits_.Add({realNs_ + DelayNanos(p.seconds), wakeOrder_++, id}); break;
        default: frameWaits_.push_back(id); break;
    }
}

void World::Kill(uint32_t index) {
    SequenceEntry& e = sequences_[index];
    if (!e.handle) return;
    // The slot is emptied before the frame is destroyed, so a nested stop of the same sequence
    // finds nothing.
    const Sequence::Handle handle = std::exchange(e.handle, {});
    // Waits already queued for this sequence are not searched out. Their ids stop matching, and
    // Resume ignores them when they come up.
    ++e.generation;
    e.owner.reset();
    e.ownerObject = nullptr;
    origins_[index].starter = nullptr;
    freeSequences_.push_back(index);
    --sequenceCount_;
    handle.destroy();  // last: the frame's locals may stop other sequences as they go
}

void World::StopSequence(SequenceHandle handle) {
    SequenceEntry* e = FindSequence(handle.id);
    if (!e) return;
    if (e->running) e->dead = true;  // its step is running: end it after
    else Kill(static_cast<uint32_t>(handle.id));
}

void World::StopSequencesOf(const Component& starter) {
    // Ids are gathered first, because ending one sequence can end others. Those already gone are
    // then ignored by their generation.
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].handle && origins_[i].starter == &starter) ids.push_back(SlotId(i, sequences_[i].generation));
    for (uint64_t id : ids) StopSequence({id});
}

void World::Resume(uint64_t id) {
    SequenceEntry* e = FindSequence(id);
    if (!e) return;
    // Happens when a sequence started earlier in this frame waits for 0 s: it is due in the same
    // frame, and is moved to the next one.
    if (e->lastFrame == frame_) {  // already ran this frame: at most one step a frame
        frameWaits_.push_back(id);
        return;
    }
    const uint32_t index = static_cast<uint32_t>(id);
    if (e->dead || OwnerGone(*e) || e->ownerObject->activation_ != e->activation) {
        Kill(index);
        return;
    }
    e->lastFrame = frame_;
    if (Step(index)) Schedule(index);
}

void World::ResumeAll(const std::vector<TimingWheel::Entry>& due) {
    // Slots and coroutine frames are scattered over memory: fetch a few ahead.
    constexpr size_t kSlotsAhead = 8, kFramesAhead = 4;
    const size_t n = due.size();
    for (size_t i = 0; i < n; ++i) {
        // These are hints only. An id may be stale by now, and Resume still checks it before
        // anything runs.
        if (i + kSlotsAhead < n) {
            const uint32_t ahead = static_cast<uint32_t>(due[i + kSlotsAhead].id);
            if (ahead < sequences_.size()) __builtin_prefetch(&sequences_[ahead]);
        }
        if (i + kFramesAhead < n) {
            const uint32_t ahead = static_cast<uint32_t>(due[i + kFramesAhead].id);
            if (ahead < sequences_.size())
                if (auto* frame = static_cast<char*>(sequences_[ahead].handle.address())) {
                    __builtin_prefetch(frame);  // the resume point and the promise span two lines
                    __builtin_prefetch(frame + 64);
                }
        }
        Resume(due[i].id);
    }
}

void World::RunSequences() {
    // Everything due is gathered first: waits begun by these steps wait for a later frame.
    std::vector<uint64_t> frames;
    frames.swap(frameWaits_);
    std::vector<TimingWheel::Entry> game, real;
    // Borrows buffers kept between frames to reuse their memory; they are handed back empty at the
    // end.
    game.swap(dueGame_);
    real.swap(dueReal_);
    gameWaits_.TakeDue(gameNs_, game);
    realWaits_.TakeDue(realNs_, real);
    for (uint64_t id : frames) Resume(id);
    ResumeAll(game);
    ResumeAll(real);
    game.clear();
    real.clear();
    dueGame_.swap(game);
    dueReal_.swap(real);
}

// ---- Delayed calls -----------------------------------------------------------------

void World::Invoke(Component& target, std::string name, double delay) {
    // The name is checked now, so a wrong one is reported at the call and not when the delay ends.
    const TypeInfo* type = TypeRegistry::Instance().Find(target.TypeName());
    if (!type || !type->FindOp(name)) {
        Log::Error(std::string("Invoke: ") + target.TypeName() + " has no operation '" + name + "'");
        return;
    }
    const uint32_t index = TakeSlot(delayed_, freeDelayed_);
    DelayedCall& d = delayed_[index];
    d.target = target.shared_from_this();
    // Used only to compare addresses, so that cancelling and querying need not lock the target.
    d.key = &target;
    d.name = std::move(name);
    d.madeInFrame = frame_;
    // A negative delay counts as 0.
    delayWheel_.Add({gameNs_ + DelayNanos(std::max(0.0, delay)), delayedOrder_++, SlotId(index, d.generation)});
}

void World::FreeDelayed(uint32_t index) {
    DelayedCall& d = delayed_[index];
    d.target.reset();
    d.key = nullptr;
    d.name.clear();
    // The wheel still holds an entry for a cancelled call. With the generation raised,
    // RunDelayedCalls drops that entry when it falls due, even if the slot has a new call by then.
    ++d.generation;
    freeDelayed_.push_back(index);
}

void World::CancelInvoke(const Component& target, std::string_view name) {
    // Free slots have a null key and so never match. Every pending call with this target and name
    // is cancelled.
    for (uint32_t i = 0; i < delayed_.size(); ++i)
        if (delayed_[i].key == &target && delayed_[i].name == name) FreeDelayed(i);
}

bool World::IsInvoking(const Component& target, std::string_view name) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const DelayedCall& d) { return d.key == &target && d.name == name; });
}

void World::RunDelayedCalls() {
    if (delayWheel_.Size() == 0) return;
    std::vector<TimingWheel::Entry> taken;
    taken.swap(dueDelayed_);
    delayWheel_.TakeDue(gameNs_, taken);
    // Calls due now leave the pending ones before any of them runs: cancelling one of
    // them from another changes nothing. Calls made this frame wait for the next.
    std::vector<std::pair<std::weak_ptr<Component>, std::string>> due;
    for (const auto& w : taken) {
        const uint32_t index = static_cast<uint32_t>(w.id);
        DelayedCall& d = delayed_[index];
        if (!d.key || d.generation != static_cast<uint32_t>(w.id >> 32)) continue;
        if (d.madeInFrame == frame_) {
            // Put back unchanged, with its old due time and order. A call made in Update with
            // delay 0 is due in this same frame, and so runs in the next.
            delayWheel_.Add(w);
            continue;
        }
        // Target and name are moved out before FreeDelayed clears them. A call that invokes itself
        // again may then take the same slot.
        due.emplace_back(std::move(d.target), std::move(d.name));
        FreeDelayed(index);
    }
    taken.clear();
    dueDelayed_.swap(taken);
    for (auto& [weak, name] : due) {
        auto target = weak.lock();
        // The target may have been destroyed since the call was made, even by a call earlier in
        // this loop.
        if (!target || target->IsDestroyed()) continue;
        TypeRegistry::Instance().Call(target->gameObject(), target.get(), name, {});
    }
}

// ---- Script-facing helpers ---------------------------------------------------------

void Destroy(GameObject& object, double delay) { object.world().Destroy(object, delay); }
void Destroy(const Ref<GameObject>& object, double delay) { Destroy(object.Get(), delay); }
void DontDestroyOnLoad(GameObject& object) { object.world().DontDestroyOnLoad(object); }

}  // namespace gw
