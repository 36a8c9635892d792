#pragma once
// A headless game world for tests: a SceneManager with one empty scene, a Loop
// on a virtual clock (1/60 s frames), the random source seeded, the UTC clock
// fixed to a known date that moves with the virtual time, and the data folder
// in a fresh temporary folder. Everything is put back when the world goes.

#include "platform/core/Clock.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::test {

class TestWorld {
public:
    /// 2024-01-01 00:00:00 UTC.
    static constexpr Clock::Ticks kStartTicks = 638'396'640'000'000'000;
    static constexpr std::uint64_t kSeed = 12345;

    explicit TestWorld(const std::string& sceneName = "Test");
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Scene& Scene() const { return *scene; }
    SceneManager& Scenes() const { return *scenes; }
    engine::Loop& Loop() const { return *loop; }
    /// The data folder of this world (inside a temporary folder).
    const std::filesystem::path& DataPath() const { return dataPath; }

    void RunFrames(int frames) { loop->RunFrames(frames); }
    void RunFor(double seconds) { loop->RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds) {
        return loop->RunUntil(predicate, maxSeconds);
    }

    /// Like RunUntil, for conditions that wait on background threads (the asset store's
    /// loader): every frame also gives them a millisecond of real time and the limit is real
    /// time, so a slow or busy machine makes the wait longer instead of failing it.
    bool RunUntilBackground(const std::function<bool()>& predicate, double maxRealSeconds = 30.0);

    /// Moves the UTC clock by `seconds` without running frames (e.g. to skip a day).
    void AdvanceUtc(double seconds);
    /// The UTC time the clock reads now.
    Clock::Ticks UtcNow() const;

private:
    TempDir temp;
    std::filesystem::path dataPath;
    Clock::Ticks utcOffset = 0;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<engine::Loop> loop;
    engine::Scene* scene = nullptr;
};

}  // namespace engine::test
