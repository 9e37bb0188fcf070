// Sequence: a timed sequence written as a C++20 coroutine.
//
//   Sequence GamePlay::fail() {
//       Adloading->SetActive(true);
//       co_await Wait(2);            // game time: stands still at time scale 0
//       ...
//   }
//   StartSequence(manager->fail());  // runs on the caller's object
//
// Calling a function that returns a Sequence runs nothing; StartSequence runs it at once
// up to its first wait. It belongs to the object it was started on and ends for good
// when that object (or an ancestor) is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace gw {

enum class WaitClock : uint8_t { None, Game, Real, Frame };

class Sequence {
public:
    struct promise_type {
        WaitClock clock = WaitClock::None;
        double seconds = 0;  // length of the wait asked for
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// What a sequence awaits: a length of game time, real time, or the next frame.
struct WaitFor {
    WaitClock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().clock = clock;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (stands still while the time scale is 0).
inline WaitFor Wait(double seconds) { return {WaitClock::Game, seconds}; }
/// Waits `seconds` of real time, whatever the time scale.
inline WaitFor WaitRealtime(double seconds) { return {WaitClock::Real, seconds}; }
/// Waits until the next frame.
inline WaitFor NextFrame() { return {WaitClock::Frame, 0}; }

/// Identifies a started sequence, to stop it early.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace gw
