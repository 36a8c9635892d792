#pragma once
// Frame timing, read by game code and set by the Loop at the start of every
// frame and fixed step. All times are in seconds. "Scaled" times follow the
// time scale (0 pauses the game); "unscaled" ones follow the frame clock.
// Main thread only.

#include <cstdint>

namespace engine {

class Loop;

class Time {
public:
    /// Scaled time of the current frame; inside FixedUpdate, the fixed step.
    static float DeltaTime();
    /// Frame time ignoring the time scale.
    static float UnscaledDeltaTime();
    /// Length of one fixed (physics) step, scaled seconds. 1/60 by default.
    static float FixedDeltaTime();
    /// At least 0.0001 s (a zero step would never catch up).
    static void SetFixedDeltaTime(float seconds);
    /// Scaled game time since the loop started, at the start of this frame.
    static double TimeSeconds();
    /// Unscaled time since the loop started.
    static double UnscaledTimeSeconds();
    /// Frames begun so far (the first frame is 1).
    static std::int64_t FrameCount();
    static float TimeScale();
    /// Negative scales are taken as 0.
    static void SetTimeScale(float scale);
    /// True while the loop runs FixedUpdate and the fixed-step hooks.
    static bool InFixedStep();
    /// Back to the state before the first frame (scale 1, step 1/60, clocks at 0).
    static void Reset();

private:
    friend class Loop;
    static void BeginFrame(double unscaledSeconds);
    static void SetInFixedStep(bool inStep);
    // The same values in full precision, so the loop's accumulator does not drift.
    static double FixedDeltaSeconds();
    static double ScaledDeltaSeconds();
};

}  // namespace engine
