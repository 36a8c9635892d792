/*
 * Runs coroutines that pause across frames. An awaiter stores a condition and the coroutine to
 * resume in the state shared by a routine and those nested in it; ResumeDue later polls that
 * condition and resumes the coroutine through Step. When a nested routine ends, its final awaiter
 * passes control straight to its caller, and the end of the outermost one marks the state done.
 * Outermost coroutine frames are destroyed by Reap, which does nothing while a ResumeDue pass is
 * under way.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

// Resuming in the same frame a wait began would let a routine spin; every
// timed wait also needs a later frame.
constexpr double kTimeTolerance = 1e-6;  // seconds; absorbs the sum of frame times

// Nested routines share one state, so this overwrites the single wait slot: only the innermost
// coroutine can be waiting, and the runner resumes it directly.
void Suspend(Routine::CoHandle waiting, std::function<bool()> ready) {
    auto* state = waiting.promise().state;
    state->ready = std::move(ready);
    state->waiting = waiting;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("Routine failed: {}", e.what());
    } catch (...) {
        log::Error("Routine failed with an unknown exception");
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.failed && promise.state != nullptr) {
        promise.state->stopped = true;  // an error ends the whole routine, nested callers too
    }
    // A failed nested routine does not resume its caller; the caller's frame stays suspended until
    // Reap destroys it.
    if (promise.continuation && !promise.failed) {
        return promise.continuation;
    }
    if (!promise.continuation && promise.state != nullptr) {
        promise.state->done = true;
    }
    // Nothing further to resume here: control returns to Step, which called resume.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(CoHandle caller) noexcept {
    auto& promise = handle.promise();
    // Sharing the caller's state lets waits inside the nested routine reach the runner. Returning
    // the handle starts the nested body, which was created suspended.
    promise.state = caller.promise().state;
    promise.continuation = caller;
    return handle;
}

bool RoutineHandle::Running() const {
    const auto s = state.lock();
    return s && !s->done && !s->stopped;
}

namespace {

// Waits on one of the Time clocks until `seconds` of it have passed.
void SuspendFor(Routine::CoHandle waiting, double seconds, double (*clock)()) {
    // A 0.5 s wait begun at 10.0 is due from 10.499999, so a clock sum slightly under 10.5 does
    // not cost another frame.
    const double until = clock() + seconds - kTimeTolerance;
    const auto frame = Time::FrameCount();
    Suspend(waiting, [until, frame, clock] { return Time::FrameCount() > frame && clock() >= until; });
}

}  // namespace

void WaitSeconds::await_suspend(Routine::CoHandle waiting) const { SuspendFor(waiting, seconds, &Time::TimeSeconds); }

void WaitSecondsUnscaled::await_suspend(Routine::CoHandle waiting) const {
    SuspendFor(waiting, seconds, &Time::UnscaledTimeSeconds);
}

void NextFrame::await_suspend(Routine::CoHandle waiting) const {
    const auto frame = Time::FrameCount();
    Suspend(waiting, [frame] { return Time::FrameCount() > frame; });
}

void WaitUntil::await_suspend(Routine::CoHandle waiting) const { Suspend(waiting, predicate); }

void WaitWhile::await_suspend(Routine::CoHandle waiting) const {
    Suspend(waiting, [predicate = predicate] { return !predicate(); });
}

RoutineRunner::~RoutineRunner() { StopAll(); }

RoutineHandle RoutineRunner::Start(Routine routine) {
    Entry entry{routine.Release(), std::make_shared<detail::RoutineState>()};
    if (!entry.root) {
        return {};
    }
    // The promise holds a raw pointer; the shared pointers in the entry and in Step keep the state
    // alive while the coroutine can use it.
    entry.root.promise().state = entry.state.get();
    RoutineHandle handle(entry.state);
    entries.push_back(entry);
    Step(entry.state, entry.root);
    Reap();
    return handle;
}

void RoutineRunner::Step(std::shared_ptr<detail::RoutineState> state, std::coroutine_handle<> next) {
    // `state` is held by value: the entry may be reaped while the routine runs.
    state->executing = true;
    next.resume();
    state->executing = false;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    const auto target = handle.State().lock();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.state == target; });
    // An expired or empty handle locks to null and is ignored.
    if (target && found != entries.end()) {
        target->stopped = true;
        Reap();
    }
}

void RoutineRunner::StopAll() {
    for (auto& entry : entries) {
        entry.state->stopped = true;
    }
    Reap();
}

void RoutineRunner::ResumeDue() {
    // While this is above zero Reap erases nothing, so index i stays valid even if a resumed
    // routine stops others or starts new ones.
    ++resuming;
    const auto count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto state = entries[i].state;
        if (state->stopped || state->done || state->executing || !state->ready) {
            continue;
        }
        bool due = false;
        try {
            due = state->ready();
        } catch (const std::exception& e) {
            log::Error("Routine wait condition failed: {}", e.what());
            state->stopped = true;
        }
        if (due) {
            // Cleared before resuming, because the routine may store its next condition during
            // Step.
            state->ready = nullptr;
            Step(state, state->waiting);
        }
    }
    --resuming;
    Reap();
}

void RoutineRunner::Reap() {
    if (resuming > 0) {
        return;
    }
    // A frame can only be destroyed while it is suspended: skip any still on the call stack.
    std::erase_if(entries, [](Entry& entry) {
        const bool finished = entry.state->done || entry.state->stopped;
        if (!finished || entry.state->executing) {
            return false;
        }
        entry.state->stopped = true;
        entry.root.destroy();
        return true;
    });
}

}  // namespace engine
