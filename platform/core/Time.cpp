/*
 * Keeps the frame clock in one function-local state that the static accessors read and BeginFrame
 * advances. BeginFrame applies the time scale in force at that moment, so a scale set during a
 * frame first shows in the next frame's delta. The fixed-step flag changes only which delta
 * DeltaTime reports.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double fixedDeltaTime = 1.0 / 60.0;
    double scaledDeltaSeconds = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    float timeScale = 1.0f;
    bool inFixedStep = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

float Time::DeltaTime() { return S().inFixedStep ? static_cast<float>(S().fixedDeltaTime) : S().deltaTime; }

float Time::UnscaledDeltaTime() { return S().unscaledDeltaTime; }

float Time::FixedDeltaTime() { return static_cast<float>(S().fixedDeltaTime); }

void Time::SetFixedDeltaTime(float seconds) { S().fixedDeltaTime = std::max(static_cast<double>(seconds), 1e-4); }

double Time::FixedDeltaSeconds() { return S().fixedDeltaTime; }

double Time::ScaledDeltaSeconds() { return S().scaledDeltaSeconds; }

double Time::TimeSeconds() { return S().time; }

double Time::UnscaledTimeSeconds() { return S().unscaledTime; }

std::int64_t Time::FrameCount() { return S().frameCount; }

float Time::TimeScale() { return S().timeScale; }

void Time::SetTimeScale(float scale) { S().timeScale = std::max(scale, 0.0f); }

bool Time::InFixedStep() { return S().inFixedStep; }

void Time::Reset() { S() = State{}; }

// With 0.02 s and a scale of 0.5, time grows by 0.01 and unscaledTime by 0.02. Both clocks already
// include this frame's delta when this returns.
void Time::BeginFrame(double unscaledSeconds) {
    auto& s = S();
    ++s.frameCount;
    s.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    // Stays in double, so rounding to float never reaches the summed clock.
    s.scaledDeltaSeconds = unscaledSeconds * s.timeScale;
    s.deltaTime = static_cast<float>(s.scaledDeltaSeconds);
    s.unscaledTime += unscaledSeconds;
    s.time += s.scaledDeltaSeconds;
}

void Time::SetInFixedStep(bool inStep) { S().inFixedStep = inStep; }

}  // namespace engine
