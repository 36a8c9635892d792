// The lap test aid: its button finishes a lap on the line the lap count asks for.
#include <gtest/gtest.h>

#include "dev/FinishTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"
#include "vehicles/track/FinishTrigger.h"
#include "vehicles/track/IRaceCar.h"

namespace baton {
namespace {

struct Laps : IRaceLaps {
    int count = 0;
    std::vector<std::pair<FinishMode, engine::Transform*>> finished;
    int LocalLapCount() const override { return count; }
    void OnLapFinish(FinishMode mode, engine::Transform& spawn) override { finished.emplace_back(mode, &spawn); }
};

TEST(FinishTest, FinishesOnTheLineThatTheLapParityAsksFor) {
    engine::test::TestWorld world;
    engine::Scene& scene = world.Scene();
    auto* start = scene.CreateObject("StartLine")->AddComponent<FinishTrigger>();
    auto* finish = scene.CreateObject("FinishLine")->AddComponent<FinishTrigger>();
    finish->mode = FinishMode::Finish;
    engine::GameObject* spawn = scene.CreateObject("Spawn");
    start->spawnTransform = spawn;
    auto* aid = scene.CreateObject("Aid")->AddComponent<FinishTest>();
    auto* button = scene.CreateObject("Finish")->AddComponent<engine::ui::Button>();
    aid->finishButton = button;
    world.RunFrames(1);
    EXPECT_EQ(aid->Triggers().size(), 2u);
    Laps laps;
    IRaceLaps::current = &laps;
    button->HandleClick({});  // even lap count: the finish line, its own node
    laps.count = 1;
    aid->DoFinish();  // odd: the start line, its spawn node
    IRaceLaps::current = nullptr;
    ASSERT_EQ(laps.finished.size(), 2u);
    EXPECT_EQ(laps.finished[0], std::make_pair(FinishMode::Finish, &finish->GetTransform()));
    EXPECT_EQ(laps.finished[1], std::make_pair(FinishMode::Start, &spawn->GetTransform()));
}

}  // namespace
}  // namespace baton
