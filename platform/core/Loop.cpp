/*
 * Advances the scenes frame by frame, either by the time passed to RunFrame or by the virtual
 * frame time that RunFrames, RunFor and RunUntil use. Scaled time collects in an accumulator that
 * pays for fixed steps, and the once-per-frame phases follow. An exception that leaves a hook list
 * is logged and the frame goes on.
 */
#include "platform/core/Loop.h"

#include "platform/core/Guard.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Loop*& CurrentLoop() {
    static Loop* current = nullptr;
    return current;
}

void RunHooks(Event<float>& hooks, const char* what, float seconds) {
    detail::Guarded(what, "the loop", [&] { hooks.Invoke(seconds); });
}

}  // namespace

Loop::Loop(SceneManager& scenes) : scenes(scenes) {
    Time::Reset();
    CurrentLoop() = this;
}

Loop::~Loop() {
    // An older loop that dies after a newer one took over must leave the newer one registered.
    if (CurrentLoop() == this) {
        CurrentLoop() = nullptr;
    }
}

Loop* Loop::Current() { return CurrentLoop(); }

void Loop::RunFrame(double seconds) {
    const double frame = std::clamp(seconds, 0.0, maxFrameSeconds);
    {
        // Closes before EndOfFrame and FreeDead below, so this frame no longer counts as busy when
        // dead objects are freed.
        detail::BusyScope busy;
        Time::BeginFrame(frame);
        RunHooks(frameStartHooks, "Frame start", Time::UnscaledDeltaTime());
        Component::RunPendingStarts();
        FixedSteps();
        Component::RunPendingStarts();
        ForEachScene(&Scene::RunUpdate);
        ForEachScene(&Scene::RunRoutines);
        ForEachScene(&Scene::RunLateUpdate);
        RunHooks(renderHooks, "Render", Time::DeltaTime());
        RunHooks(uiHooks, "UI", Time::UnscaledDeltaTime());
        ForEachScene(&Scene::FlushDestroyed);
    }
    scenes.EndOfFrame();
    for (Scene* scene : scenes.Scenes()) {
        scene->FreeDead();
    }
}

void Loop::FixedSteps() {
    const double step = Time::FixedDeltaSeconds();
    accumulator += Time::ScaledDeltaSeconds();
    int steps = 0;
    // The tolerance keeps sums of frame times that land a hair under a whole step from skipping it.
    while (accumulator + 1e-9 >= step && steps < maxFixedSteps) {
        Time::SetInFixedStep(true);
        ForEachScene(&Scene::RunFixedUpdate);
        RunHooks(fixedStepHooks, "Fixed step", static_cast<float>(step));
        Time::SetInFixedStep(false);
        Component::RunPendingStarts();
        accumulator -= step;
        ++steps;
    }
    // At the step limit, whole steps still owed are dropped and only the fraction is kept: with a
    // step of 0.02, a limit of 8 and 0.25 accumulated, 0.09 remains after the steps and fmod
    // leaves 0.01.
    if (steps == maxFixedSteps) {
        accumulator = std::fmod(std::max(accumulator, 0.0), step);
    }
    // The tolerance above can let a step overdraw the accumulator by up to 1e-9.
    accumulator = std::max(accumulator, 0.0);
}

void Loop::ForEachScene(void (Scene::*phase)()) {
    for (Scene* scene : scenes.Scenes()) {
        (scene->*phase)();
    }
}

void Loop::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        RunFrame(frameSeconds);
    }
}

void Loop::RunFor(double seconds) {
    // The slack stops a rounding error in the summed frame times from costing an extra frame.
    const double end = Time::UnscaledTimeSeconds() + seconds - 1e-9;
    while (Time::UnscaledTimeSeconds() < end) {
        RunFrame(frameSeconds);
    }
}

bool Loop::RunUntil(const std::function<bool()>& predicate, double maxSeconds) {
    const double end = Time::UnscaledTimeSeconds() + maxSeconds - 1e-9;
    while (!predicate()) {
        // Tested only after the predicate fails, so a predicate that becomes true in the last
        // allowed frame still counts.
        if (Time::UnscaledTimeSeconds() >= end) {
            return false;
        }
        RunFrame(frameSeconds);
    }
    return true;
}

// The floor keeps the virtual clock moving; with a frame time of zero, RunFor would never reach
// its end.
void Loop::SetFrameSeconds(double seconds) { frameSeconds = std::max(seconds, 1e-4); }

Subscription Loop::AddFrameStartHook(std::function<void(float)> hook) {
    return frameStartHooks.Subscribe(std::move(hook));
}

Subscription Loop::AddFixedStepHook(std::function<void(float)> hook) {
    return fixedStepHooks.Subscribe(std::move(hook));
}

Subscription Loop::AddRenderHook(std::function<void(float)> hook) { return renderHooks.Subscribe(std::move(hook)); }

Subscription Loop::AddUiHook(std::function<void(float)> hook) { return uiHooks.Subscribe(std::move(hook)); }

}  // namespace engine
