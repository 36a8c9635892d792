/*
 * Drives the frame loop with chosen frame lengths and checks how many fixed steps run, the order
 * in which phase hooks fire, and whether a seeded simulation repeats exactly. StepCounter tallies
 * the callbacks for the timing tests, while RunSimulation lets a crowd of Wanderers move, spawn
 * and die, then boils the outcome down to one hash. Every run builds its own TestWorld, but Time
 * and Random are reached through static calls, so the seed has to be set before the first Wanderer
 * draws.
 */
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::TestWorld;

class StepCounter : public Component {
public:
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }
    int fixedSteps = 0;
    int updates = 0;
};

TEST(Loop, FixedStepsFollowTheAccumulator) {
    const struct {
        double frameSeconds;
        int frames;
        int expectedSteps;  // with the default 1/60 s step
    } cases[] = {
        {1.0 / 60, 60, 60},
        {1.0 / 120, 60, 30},  // every other frame
        {1.0 / 30, 30, 60},   // two per frame
        {0.025, 4, 6},        // 0.1 s of 1/60 steps: 6, the remainder carries over
    };
    for (const auto& c : cases) {
        TestWorld world;
        auto* counter = world.Scene().CreateObject("c")->AddComponent<StepCounter>();
        world.Loop().SetFrameSeconds(c.frameSeconds);
        world.RunFrames(c.frames);
        EXPECT_EQ(counter->fixedSteps, c.expectedSteps) << c.frameSeconds;
        EXPECT_EQ(counter->updates, c.frames);
    }
}

TEST(Loop, SlowFramesAreClampedAndTimeScaleZeroPausesTheFixedSteps) {
    TestWorld world;
    auto* counter = world.Scene().CreateObject("c")->AddComponent<StepCounter>();
    world.Loop().SetMaxFixedStepsPerFrame(4);
    world.Loop().RunFrame(10.0);  // cut to 1/3 s = 20 steps, then to 4; the rest is dropped
    EXPECT_EQ(counter->fixedSteps, 4);
    world.RunFrames(1);
    EXPECT_EQ(counter->fixedSteps, 5);  // no backlog carried into the next frame
    // The slow frame counts as the 1/3 s it was cut to: neither the 10 s asked for nor the 4/60 s
    // its fixed steps covered.
    EXPECT_NEAR(Time::UnscaledTimeSeconds(), 1.0 / 3 + 1.0 / 60, 1e-9);

    Time::SetTimeScale(0.0f);
    world.RunFrames(10);
    EXPECT_EQ(counter->fixedSteps, 5);
    // One slow frame, one normal frame and ten paused ones make 12.
    EXPECT_EQ(counter->updates, 12);  // frames still run
}

TEST(Loop, HooksRunInFramePhaseOrderUntilUnsubscribed) {
    TestWorld world;
    std::vector<std::string> order;
    auto start = world.Loop().AddFrameStartHook([&](float) { order.push_back("start"); });
    auto physics = world.Loop().AddFixedStepHook([&](float dt) {
        order.push_back("physics");
        EXPECT_FLOAT_EQ(dt, Time::FixedDeltaTime());
        EXPECT_TRUE(Time::InFixedStep());
    });
    auto ui = world.Loop().AddUiHook([&](float) { order.push_back("ui"); });
    auto render = world.Loop().AddRenderHook([&](float) { order.push_back("render"); });
    world.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "physics", "render", "ui"}));
    // Resetting this one subscription removes the physics hook alone; the other three keep firing
    // in the same order.
    physics.Reset();
    order.clear();
    world.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "render", "ui"}));

    int frames = 0;
    // The predicate turns true on its fourth call, long before the limit of one second; the second
    // call can end only by running out of time.
    EXPECT_TRUE(world.Loop().RunUntil([&] { return ++frames > 3; }, 1.0));
    EXPECT_FALSE(world.Loop().RunUntil([] { return false; }, 0.5));
}

// Wanders with random pushes, spawns a wanderer now and then and dies after a while.
class Wanderer : public Component {
public:
    void Start() override { StartRoutine(Live()); }
    void FixedUpdate() override {
        velocity += glm::vec3(Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)) * Time::DeltaTime();
        GetTransform().Translate(velocity * Time::DeltaTime());
    }
    Routine Live() {
        co_await WaitSeconds(Random::Range(0.2f, 1.5f));
        // The range yields 0, 1 or 2, so about one in three spawns. The draw comes before the
        // count check and is consumed even when the scene is full.
        if (Random::Range(0, 3) == 0 && GetScene()->ObjectCount() < 64) {
            GetScene()->CreateObject("child")->AddComponent<Wanderer>();
        }
        co_await WaitSeconds(Random::Range(1.0f, 4.0f));
        // Destroy is deferred to the end of the frame, so the routine can still finish on a live
        // object.
        GetScene()->Destroy(&GetGameObject());
    }
    glm::vec3 velocity{0.0f};
};

std::uint64_t RunSimulation(std::uint64_t seed) {
    TestWorld world;
    Random::Seed(seed);
    for (int i = 0; i < 16; ++i) {
        world.Scene().CreateObject("w")->AddComponent<Wanderer>();
    }
    world.RunFor(5.0);
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the final positions
    for (GameObject* o : world.Scene().Objects()) {
        const glm::vec3 p = o->GetTransform().Position();
        unsigned char bytes[sizeof p];
        // Hashing the raw bytes makes even a difference in the last bit of a coordinate count,
        // which a comparison with a tolerance would hide.
        std::memcpy(bytes, &p, sizeof p);
        for (unsigned char b : bytes) {
            hash = (hash ^ b) * 1099511628211ull;
        }
    }
    return hash ^ world.Scene().ObjectCount();
}

TEST(Loop, SameSeedSameRun) {
    const auto first = RunSimulation(99);
    EXPECT_EQ(RunSimulation(99), first);
    EXPECT_NE(RunSimulation(100), first);  // the hash does depend on the run
}

}  // namespace
}  // namespace engine
