// World: the objects of the running game and the engine loop that drives them.
//
// Tick(realSeconds) is the whole frame, in this order:
//   1. clocks  2. fixed steps (FixedUpdate, systems' physics step and trigger events)
//   3. queued events (input, SDK callbacks)  4. Start  5. Update
//   6. due sequences, then due delayed calls  7. LateUpdate  8. presentation (OnGUI,
//   systems' Present)  9. end of frame: destruction, then a requested scene load.
// Clocks are kept in integer nanoseconds so that waits end on the exact frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/TimingWheel.h"

namespace gw {

/// A part of the engine that runs at fixed points of the frame (physics, SDK pumps,
/// rendering). Owned by the World; made on first use with World::System<T>().
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Step 2, after every script's FixedUpdate: one fixed step of `seconds`.
    virtual void FixedStep(double /*seconds*/) {}
    /// Step 3: deliver what is due (SDK callbacks). `realNow` is the real clock.
    virtual void PumpEvents(double /*realNow*/) {}
    /// Step 8: draw.
    virtual void Present() {}
    /// Called just before an object and its components are removed.
    virtual void OnObjectRemoved(GameObject& /*object*/) {}
};

class World {
public:
    static constexpr double kFixedDelta = 0.02;  // seconds of game time per fixed step
    static constexpr double kMaxDelta = 1.0 / 3.0;  // longest game frame, in real seconds

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world scripts talk to (the last one made current; a new World makes itself current).
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    /// Runs one frame of `realSeconds`.
    void Tick(double realSeconds);

    // ---- Clocks ------------------------------------------------------------------
    double time() const { return gameNs_ * 1e-9; }           // the game clock, seconds
    double realtime() const { return realNs_ * 1e-9; }       // real seconds since start
    double deltaTime() const;                                // fixed step inside FixedUpdate
    double unscaledDeltaTime() const { return realDeltaNs_ * 1e-9; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    int64_t frameCount() const { return frame_; }
    int64_t gameNanos() const { return gameNs_; }
    int64_t realNanos() const { return realNs_; }
    bool InFixedStep() const { return inFixed_; }
    /// Where the last frame's time went, step by step (always kept: a clock read a step).
    const FrameProfile& LastFrameProfile() const { return profile_; }
    /// Every frame's profile is added to `log` from now on (null: none).
    void SetProfileLog(FrameProfileLog* log) { profileLog_ = log; }

    // ---- Objects -----------------------------------------------------------------
    /// Makes an object (active) under `parent`, or a root.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    std::shared_ptr<GameObject> CreateObjectShared(std::string name, Transform* parent = nullptr);
    /// Objects in creation order (destroyed ones are removed at the end of the frame).
    const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;
    /// Path of names from a root joined by "/"; the first match in scene order.
    GameObject* Find(std::string_view path) const;

    void SetActive(GameObject& object, bool value);
    /// Destroys at the end of this frame, or after `delay` seconds of game time (the
    /// earliest pending destruction wins).
    void Destroy(GameObject& object, double delay = 0);
    /// Removes at once (scene unload, teardown).
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    /// Destroys at once every object not kept alive (a scene change).
    void DestroySceneObjects();

    /// While a WakeBatch lives, new objects and components wait; when the last batch
    /// ends they all wake (Awake, OnEnable) in creation order, before any of them starts.
    class WakeBatch {
    public:
        explicit WakeBatch(World& w) : world_(w) { ++world_.batchDepth_; }
        ~WakeBatch();
        WakeBatch(const WakeBatch&) = delete;
        WakeBatch& operator=(const WakeBatch&) = delete;

    private:
        World& world_;
    };

    // ---- Sequences and delayed calls --------------------------------------------
    /// Runs `sequence` at once up to its first wait; it then belongs to `owner`.
    /// On an inactive owner it logs an error and runs nothing.
    SequenceHandle StartSequence(GameObject& owner, const Component* starter, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    /// Stops every sequence `starter` started.
    void StopSequencesOf(const Component& starter);
    size_t LiveSequenceCount() const { return sequenceCount_; }

    /// Calls the registered operation `name` of `target` after `delay` game seconds.
    void Invoke(Component& target, std::string name, double delay);
    void CancelInvoke(const Component& target, std::string_view name);
    bool IsInvoking(const Component& target, std::string_view name) const;

    // ---- Events, systems, application ------------------------------------------
    /// Queues a call for step 3 of the next frame (input, SDK callbacks).
    void Post(std::function<void()> call);
    /// Asks for `call` at the end of this frame, after destruction (a scene load).
    void AtEndOfFrame(std::function<void()> call);

    template <class S>
    S& System() {
        auto it = systemIndex_.find(typeid(S));
        if (it != systemIndex_.end()) return static_cast<S&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<S>(*this));
        systemIndex_.emplace(typeid(S), systems_.size() - 1);
        return static_cast<S&>(*systems_.back());
    }
    template <class S>
    S* FindSystem() const {
        auto it = systemIndex_.find(typeid(S));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
    }

    /// The app going to the background (true) or coming back (false).
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return appPaused_; }
    /// OnGUI runs at step 8 unless switched off.
    void SetGuiEnabled(bool on) { guiEnabled_ = on; }

    /// Runs `call`, catching script faults: one error naming the object, the script and
    /// what was missing is logged, and false returned.
    bool SafeCall(const GameObject* object, const char* script, const char* what,
                  const std::function<void()>& call);

    // Called by GameObject / Component / Transform.
    void OnComponentAdded(GameObject& object, Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnParentChanged(GameObject& object);

private:
    // Sequences and delayed calls live in slots reused through a free list; a handle or
    // a wheel entry names a slot by index and generation (id = generation << 32 | index),
    // so one that outlived its slot's use is found stale.
    struct alignas(64) SequenceEntry {  // what a resume reads, in one cache line
        Sequence::Handle handle;            // empty: a free slot
        GameObject* ownerObject = nullptr;  // read only while `owner` has not expired
        std::weak_ptr<GameObject> owner;
        int64_t lastFrame = -1;
        uint32_t activation = 0;
        uint32_t generation = 1;
        bool dead = false;     // stopped during its own step: freed after it
        bool running = false;  // its step is on the stack (steps may nest)
    };
    struct SequenceOrigin {  // beside each slot: who started it, for stopping and errors
        const Component* starter = nullptr;
        const char* starterType = "GameObject";
        std::string ownerName;
    };
    struct DelayedCall {
        std::weak_ptr<Component> target;
        const Component* key = nullptr;  // empty slot: null
        std::string name;
        int64_t madeInFrame = 0;
        uint32_t generation = 1;
    };

    /// Adds the time since the last mark to `step` of this frame's profile.
    void Mark(FrameStep step);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates(CallbackList& list, void (Component::*fn)(), const char* what);
    /// Lists or unlists `c` for each frame callback it overrides: it takes part while it
    /// has started, is enabled, is on an object active in the hierarchy and not destroyed.
    void Relist(Component& c);
    void RelistObject(GameObject& o);
    void RunSequences();
    void RunDelayedCalls();
    void FreeDelayed(uint32_t index);
    void EndFrame();
    void RemoveDueObjects();  // objects whose destruction is due: OnDisable, OnDestroy, gone
    /// The live sequence `id` names, or null.
    SequenceEntry* FindSequence(uint64_t id);
    static uint64_t SlotId(uint32_t index, uint32_t generation) { return uint64_t{generation} << 32 | index; }
    static bool OwnerGone(const SequenceEntry& e);
    void Schedule(uint32_t index);
    /// Resumes one step of the sequence in slot `index`; false when it finished, failed or died.
    bool Step(uint32_t index);
    /// Resumes a due sequence (at most once a frame), then waits it again.
    void Resume(uint64_t id);
    void ResumeAll(const std::vector<TimingWheel::Entry>& due);
    void Kill(uint32_t index);
    /// Frees the sequences whose owner was deactivated or destroyed.
    void SweepSequences();

    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void WakeObject(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void Remove(GameObject& object);
    void Compact();
    void RefreshActive(GameObject& object, bool parentActive);

    int64_t realNs_ = 0, gameNs_ = 0, realDeltaNs_ = 0, gameDeltaNs_ = 0, accumulatorNs_ = 0;
    float timeScale_ = 1.0f;
    int64_t frame_ = 0;
    bool inFixed_ = false;
    bool appPaused_ = false;
    bool guiEnabled_ = true;
    int batchDepth_ = 0;
    FrameProfile profile_;
    int64_t markNs_ = 0;  // steady clock at the last mark
    FrameProfileLog* profileLog_ = nullptr;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every live component, in creation order
    uint64_t nextComponentOrder_ = 0;
    CallbackList fixedUpdates_, updates_, lateUpdates_, guis_;
    std::vector<Component*> pendingStart_;
    std::vector<std::weak_ptr<GameObject>> batched_;
    bool sweepSequences_ = false;
    bool ticking_ = false;         // inside Tick: removal waits for the frame's end
    bool compactPending_ = false;  // an owner left the active hierarchy this frame
    bool destroyPending_ = false;

    std::vector<SequenceEntry> sequences_;
    std::vector<SequenceOrigin> origins_;  // beside sequences_, slot for slot
    std::vector<uint32_t> freeSequences_;
    size_t sequenceCount_ = 0;
    int runningDepth_ = 0;  // sequence steps on the stack
    uint64_t wakeOrder_ = 0;
    TimingWheel gameWaits_, realWaits_;
    std::vector<uint64_t> frameWaits_;
    std::vector<TimingWheel::Entry> dueGame_, dueReal_;  // reused each frame
    std::vector<DelayedCall> delayed_;
    std::vector<uint32_t> freeDelayed_;
    TimingWheel delayWheel_;
    std::vector<TimingWheel::Entry> dueDelayed_;
    uint64_t delayedOrder_ = 0;

    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, size_t> systemIndex_;
};

// ---- Script-facing helpers (the current world) ----------------------------------

/// Destroys at the end of the frame or after `delay` game seconds.
void Destroy(GameObject& object, double delay = 0);
void Destroy(const Ref<GameObject>& object, double delay = 0);
void DontDestroyOnLoad(GameObject& object);

}  // namespace gw
