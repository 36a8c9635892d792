#pragma once
// The game loop. One frame:
//   1. frame-start hooks (input polling)
//   2. Start of newly enabled components
//   3. fixed steps: while the accumulator holds a whole fixed step (at most
//      maxFixedStepsPerFrame of them): FixedUpdate, then the fixed-step hooks
//      (the physics step and its contact callbacks)
//   4. Update, routines, LateUpdate
//   5. render hooks, then UI hooks
//   6. deferred destruction, background scene loads, freeing of dead objects
// Headless, the loop advances a virtual clock by a fixed frame time, as fast as
// the CPU allows; the same inputs give the same run. The windowed game calls
// RunFrame with the measured frame time instead. Main thread only.

#include "platform/core/Event.h"
#include "platform/core/SceneManager.h"

#include <functional>

namespace engine {

class Loop {
public:
    /// Runs the scenes of `scenes`, which must outlive the loop. Resets Time.
    explicit Loop(SceneManager& scenes);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    /// The most recently created loop that is still alive.
    static Loop* Current();

    /// Runs one frame of `seconds` real time (clamped to MaxFrameSeconds).
    void RunFrame(double seconds);
    /// Runs `frames` frames of the virtual frame time.
    void RunFrames(int frames);
    /// Runs whole virtual frames until at least `seconds` of unscaled time passed.
    void RunFor(double seconds);
    /// Runs virtual frames until `predicate` holds (checked before each frame)
    /// or `maxSeconds` of unscaled time passed. True when the predicate held.
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds);

    /// Virtual frame time, seconds (1/60 by default).
    double FrameSeconds() const { return frameSeconds; }
    void SetFrameSeconds(double seconds);
    /// Longest frame the loop accepts; longer frames are cut to it (seconds).
    double MaxFrameSeconds() const { return maxFrameSeconds; }
    void SetMaxFrameSeconds(double seconds) { maxFrameSeconds = seconds; }
    /// Fixed steps per frame at most; time beyond them is dropped, so a slow
    /// frame cannot snowball into ever more steps.
    int MaxFixedStepsPerFrame() const { return maxFixedSteps; }
    void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps = steps < 1 ? 1 : steps; }

    /// Hooks, called in subscription order. The argument is the step or frame time, seconds.
    [[nodiscard]] Subscription AddFrameStartHook(std::function<void(float)> hook);
    [[nodiscard]] Subscription AddFixedStepHook(std::function<void(float)> hook);
    [[nodiscard]] Subscription AddRenderHook(std::function<void(float)> hook);
    [[nodiscard]] Subscription AddUiHook(std::function<void(float)> hook);

    /// Asks the program to end (the windowed main loop checks it) with `exitCode`; a failure
    /// asked for once is not turned back into success by a later request.
    void RequestQuit(int exitCode = 0) {
        quitRequested = true;
        if (this->exitCode == 0) this->exitCode = exitCode;
    }
    bool QuitRequested() const { return quitRequested; }
    /// What the program reports when it ends: 0 unless a quit asked for another code.
    int ExitCode() const { return exitCode; }

    SceneManager& Scenes() const { return scenes; }

private:
    void FixedSteps();
    void ForEachScene(void (Scene::*phase)());

    SceneManager& scenes;
    Event<float> frameStartHooks;
    Event<float> fixedStepHooks;
    Event<float> renderHooks;
    Event<float> uiHooks;
    double frameSeconds = 1.0 / 60.0;
    double maxFrameSeconds = 1.0 / 3.0;
    double accumulator = 0.0;
    int maxFixedSteps = 8;
    bool quitRequested = false;
    int exitCode = 0;
};

}  // namespace engine
