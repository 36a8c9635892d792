#pragma once
// Routines: C++20 coroutines that wait across frames, started on a component
// with Component::StartRoutine and resumed by the loop after Update.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::WaitSeconds(0.5);   // scaled game time
//           Toggle();
//       }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await. It can await WaitSeconds,
// WaitSecondsUnscaled, NextFrame, WaitUntil, WaitWhile or another Routine (which
// runs nested and resumes the caller when it ends). Waits always last until a
// later frame, except WaitUntil/WaitWhile whose condition already holds.
// A routine ends when its body returns, when it is stopped through its handle,
// when its component or object is destroyed or its object is deactivated. A
// routine that stops itself (or destroys its own object) runs on to its next
// co_await and ends there. An exception escaping a routine is logged and ends it.
// Write routines as member functions or free functions: a capturing lambda's
// captures do not live in the coroutine frame.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// Shared by a routine and every routine nested in it.
struct RoutineState {
    std::function<bool()> ready;      // when the waiting coroutine may go on
    std::coroutine_handle<> waiting;  // the innermost suspended coroutine
    bool done = false;
    bool stopped = false;
    bool executing = false;
};
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        bool failed = false;

        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(CoHandle handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it nested; the caller goes on when it ends.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(CoHandle caller) noexcept;
    void await_resume() const noexcept {}

    /// Hands the coroutine over (used by the routine runner).
    CoHandle Release() { return std::exchange(handle, {}); }

private:
    CoHandle handle;
};

/// Refers to a started routine; does not keep it alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state(std::move(state)) {}

    /// True until the routine ends or is stopped.
    bool Running() const;
    explicit operator bool() const { return Running(); }
    const std::weak_ptr<detail::RoutineState>& State() const { return state; }

private:
    std::weak_ptr<detail::RoutineState> state;
};

/// Waits `seconds` of scaled game time (frozen while the time scale is 0).
struct WaitSeconds {
    explicit WaitSeconds(double seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle waiting) const;
    void await_resume() const noexcept {}
    double seconds;
};

/// Waits `seconds` of real frame time, ignoring the time scale.
struct WaitSecondsUnscaled : WaitSeconds {
    using WaitSeconds::WaitSeconds;
    void await_suspend(Routine::CoHandle waiting) const;
};

/// Waits until the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle waiting) const;
    void await_resume() const noexcept {}
};

/// Goes on once `predicate` returns true, checked once a frame (at once first).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::CoHandle waiting) const;
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

/// Goes on once `predicate` returns false, checked once a frame (at once first).
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::CoHandle waiting) const;
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

/// The routines of one component (owned by it). Engine-internal.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    /// Runs `routine` up to its first wait and keeps it if it has not ended.
    RoutineHandle Start(Routine routine);
    /// Stops one routine of this runner (ignored for a routine of another runner).
    void Stop(const RoutineHandle& handle);
    void StopAll();
    /// Resumes every routine whose wait is over (routines started meanwhile wait for the next frame).
    void ResumeDue();
    bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        Routine::CoHandle root;
        std::shared_ptr<detail::RoutineState> state;
    };

    static void Step(std::shared_ptr<detail::RoutineState> state, std::coroutine_handle<> next);
    void Reap();

    std::vector<Entry> entries;
    int resuming = 0;
};

}  // namespace engine
