/*
 * Points the process-wide data folder and UTC clock at one world object and steps its loop on
 * request. UTC time follows the engine's unscaled time plus an offset. Since those globals are
 * shared, two worlds must not be alive together.
 */
#include "tests/support/TestWorld.h"

#include <chrono>
#include <thread>

#include "platform/core/DataDir.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <cmath>

namespace engine::test {

TestWorld::TestWorld(const std::string& sceneName)
    : dataPath(temp.Path() / "data"),
      scenes(std::make_unique<SceneManager>()),
      loop(std::make_unique<engine::Loop>(*scenes)) {
    // Set before the scene is created, so nothing in it sees the real folder or clock.
    SetDataDir(dataPath);
    Random::Seed(kSeed);
    Clock::SetSourceForTests([this] { return UtcNow(); });
    scene = &scenes->CreateScene(sceneName);
}

TestWorld::~TestWorld() {
    // Scene objects may still use the clock or the data folder while they go.
    loop.reset();
    scenes.reset();
    Clock::ResetSource();
    SetDataDir({});
    Time::Reset();
}

void TestWorld::AdvanceUtc(double seconds) {
    // Offsets add up over calls.
    utcOffset += static_cast<Clock::Ticks>(std::llround(seconds * Clock::kTicksPerSecond));
}

Clock::Ticks TestWorld::UtcNow() const {
    // Ninety frames of 1/60 s move the clock by 1.5 seconds.
    const auto elapsed = static_cast<Clock::Ticks>(std::llround(Time::UnscaledTimeSeconds() * Clock::kTicksPerSecond));
    return kStartTicks + elapsed + utcOffset;
}

bool TestWorld::RunUntilBackground(const std::function<bool()>& predicate, double maxRealSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!predicate()) {
        // Checked after the predicate, so a condition that already holds succeeds whatever the
        // limit.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop->RunFrames(1);
    }
    return true;
}

}  // namespace engine::test
