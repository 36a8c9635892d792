#include "platform/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    float timeScale = 1.0f;
    bool inFixedStep = false;
};

State& S()
{
    static State state;
    return state;
}

}  // namespace

float Time::DeltaTime()
{
    return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime;
}

float Time::UnscaledDeltaTime()
{
    return S().unscaledDeltaTime;
}

float Time::FixedDeltaTime()
{
    return S().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds)
{
    S().fixedDeltaTime = std::max(seconds, 1e-4f);
}

double Time::TimeSeconds()
{
    return S().time;
}

double Time::UnscaledTimeSeconds()
{
    return S().unscaledTime;
}

std::int64_t Time::FrameCount()
{
    return S().frameCount;
}

float Time::TimeScale()
{
    return S().timeScale;
}

void Time::SetTimeScale(float scale)
{
    S().timeScale = std::max(scale, 0.0f);
}

bool Time::InFixedStep()
{
    return S().inFixedStep;
}

void Time::Reset()
{
    S() = State{};
}

void Time::BeginFrame(double unscaledSeconds)
{
    auto& s = S();
    ++s.frameCount;
    s.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    s.deltaTime = static_cast<float>(unscaledSeconds * s.timeScale);
    s.unscaledTime += unscaledSeconds;
    s.time += unscaledSeconds * s.timeScale;
}

void Time::SetInFixedStep(bool inStep)
{
    S().inFixedStep = inStep;
}

}  // namespace engine
