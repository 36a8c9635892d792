// The bot's driver on a real track of the content: it follows the line, steers round what its
// ray casts see, and gets a car that is stuck or on its roof going again; and the skills that
// make bots differ.
#include "race/bots/BotDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "data/CarSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "race/headless/HeadlessRaceWorld.h"
#include "vehicles/input/IVehicle.h"
#include "vehicles/network/MultiplayerCarController.h"

namespace baton {
namespace {

// ---- skill ---------------------------------------------------------------------------

TEST(BotSkillTest, HigherLevelsReactSoonerWanderLessAndDareMore) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
        const BotSkill weak = BotSkill::FromLevel(1, seed);
        const BotSkill strong = BotSkill::FromLevel(BotSkill::kTopLevel, seed);
        EXPECT_GT(weak.reaction, strong.reaction) << seed;
        EXPECT_GT(weak.lineError, strong.lineError) << seed;
        EXPECT_LT(weak.topSpeedShare, strong.topSpeedShare) << seed;
        EXPECT_LE(strong.topSpeedShare, 1.0f) << seed;
    }
}

TEST(BotSkillTest, LevelsOutsideTheRangeTakeTheNearestAndSeedsSpreadBotsOfOneLevel) {
    const auto same = [](const BotSkill& a, const BotSkill& b) {
        return a.reaction == b.reaction && a.lineError == b.lineError && a.topSpeedShare == b.topSpeedShare;
    };
    EXPECT_TRUE(same(BotSkill::FromLevel(0, 3), BotSkill::FromLevel(1, 3)));
    EXPECT_TRUE(same(BotSkill::FromLevel(99, 3), BotSkill::FromLevel(BotSkill::kTopLevel, 3)));
    EXPECT_TRUE(same(BotSkill::FromSeed(42), BotSkill::FromSeed(42)));
    EXPECT_FALSE(same(BotSkill::FromLevel(5, 1), BotSkill::FromLevel(5, 2)));
    for (uint32_t seed = 0; seed < 50; ++seed) {
        const int level = BotSkill::LevelOfSeed(seed);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, BotSkill::kTopLevel);
    }
}

// ---- driving --------------------------------------------------------------------------

/// Counts the contacts of the object it sits on.
class ContactCounter : public engine::Component {
public:
    int contacts = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++contacts; }
};

/// A vehicle that drives the car behind it: its address stays while the car changes.
class StandIn final : public engine::Component, public IVehicle {
public:
    IVehicle* car = nullptr;
    float topSpeed = 0.0f;
    float SteerInput() const override { return car->SteerInput(); }
    void SetSteerInput(float v) override { car->SetSteerInput(v); }
    float ThrottleInput() const override { return car->ThrottleInput(); }
    void SetThrottleInput(float v) override { car->SetThrottleInput(v); }
    float BrakeInput() const override { return car->BrakeInput(); }
    void SetBrakeInput(float v) override { car->SetBrakeInput(v); }
    float HandbrakeInput() const override { return car->HandbrakeInput(); }
    void SetHandbrakeInput(float v) override { car->SetHandbrakeInput(v); }
    engine::Rigidbody* CachedRigidbody() const override { return car->CachedRigidbody(); }
    bool Deactivated() const override { return car->Deactivated(); }
    void SetDeactivated(bool v) override { car->SetDeactivated(v); }
    float MaxSpeed() const override { return topSpeed; }
    float MaxRpm() const override { return car->MaxRpm(); }
    float CurRpm() const override { return car->CurRpm(); }
    int CurGear() const override { return car->CurGear(); }
};

class BotDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world.LoadContent(error)) << error;
        ASSERT_TRUE(world.LoadTrack("Harbor", error)) << error;
        const engine::Transform& slot = world.Track().spawnPoints.front()->GetTransform();
        spawn = {slot.Position(), slot.Rotation()};
    }

    /// A car on the first start slot (or at `pose`), driven by a fresh driver whose resets
    /// put the car back on the slot and are counted.
    BotDriver& Drive(glm::vec3 position, glm::quat rotation) {
        CarSave save;
        save.id = "Pebble";
        car = world.SpawnVehicle(save.id, "bot", save, position, rotation, false);
        driver = world.Scene().CreateObject("Driver")->AddComponent<BotDriver>();
        driver->FollowTrack(world.Track());
        driver->requestReset = [this] {
            ++resets;
            engine::Rigidbody* body = Body();
            body->SetPosition(spawn.first);
            body->SetRotation(spawn.second);
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        };
        driver->SetTarget(car->Vehicle());
        driver->SetIsInteractable(true);
        return *driver;
    }

    engine::Rigidbody* Body() const { return car->Vehicle()->CachedRigidbody(); }
    float Along() const { return driver->racingLine.Project(Body()->Position()); }

    /// A static box of `size` metres standing on the road at `position`, counting its contacts.
    ContactCounter& Box(const glm::vec3& position, const glm::vec3& size) {
        engine::GameObject* box = world.Scene().CreateObject("Obstacle");
        box->GetTransform().SetPosition(position + glm::vec3(0, size.y * 0.5f, 0));
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        return *box->AddComponent<ContactCounter>();
    }

    HeadlessRaceWorld world{ContentCatalogues::DefaultContentDir()};
    std::pair<glm::vec3, glm::quat> spawn;
    MultiplayerCarController* car = nullptr;
    BotDriver* driver = nullptr;
    int resets = 0;
};

TEST_F(BotDriverTest, FollowsTheLineAlongTheRoadWithoutResets) {
    Drive(spawn.first, spawn.second);
    const float start = Along();
    float widest = 0.0f;
    for (int second = 0; second < 25; ++second) {
        world.Loop().RunFor(1.0);
        const glm::vec3 p = Body()->Position();
        const glm::vec3 onLine = driver->racingLine.PointAt(driver->racingLine.Project(p));
        widest = std::max(widest, glm::length(glm::vec2(p.x - onLine.x, p.z - onLine.z)));
    }
    EXPECT_GT(Along() - start, 250.0f) << "25 s of driving";
    EXPECT_LT(widest, 7.0f) << "the road is 12 m wide";
    EXPECT_EQ(resets, 0);
}

TEST_F(BotDriverTest, SteersRoundACarSizedBlockOnTheLine) {
    Drive(spawn.first, spawn.second);
    const float start = Along();
    const glm::vec3 ahead = driver->racingLine.PointAt(start + 60.0f);
    ContactCounter& block = Box(ahead, {2.0f, 1.5f, 2.0f});
    world.Loop().RunFor(20.0);
    EXPECT_GT(Along() - start, 100.0f) << "the car got past the block";
    EXPECT_EQ(block.contacts, 0) << "and never touched it";
    EXPECT_EQ(resets, 0);
}

TEST_F(BotDriverTest, ACarOnItsRoofIsResetAndDrivesOn) {
    const glm::quat upsideDown = spawn.second * glm::angleAxis(3.14159265f, glm::vec3(0, 0, 1));
    Drive(spawn.first + glm::vec3(0, 1.5f, 0), upsideDown);
    world.Loop().RunFor(driver->upsideDownSeconds * 0.5);
    EXPECT_EQ(resets, 0) << "a moment on the roof is not yet a reason";
    world.Loop().RunFor(driver->upsideDownSeconds + 1.0);
    EXPECT_EQ(resets, 1);
    const float start = Along();
    world.Loop().RunFor(10.0);
    EXPECT_GT(Along() - start, 50.0f);
    EXPECT_EQ(resets, 1);
}

// A relay swaps a driver's car for a new one somewhere else, and the new car may be made in the
// memory the old one had. Here the driver drives through one stand-in whose car is swapped
// under it, a slow car for a fast one: the driver must meet the new car as a new car, with its
// own limits, and find the line where it stands.
TEST_F(BotDriverTest, ANewCarAtTheOldOnesAddressIsDrivenAsTheNewCarFromWhereItStands) {
    Drive(spawn.first, spawn.second);
    auto* stand = world.Scene().CreateObject("Stand")->AddComponent<StandIn>();
    stand->car = car->Vehicle();
    stand->topSpeed = 5.0f;
    driver->SetTarget(stand);
    world.Loop().RunFor(3.0);
    ASSERT_LT(glm::length(Body()->Velocity()), 9.0f) << "held to the slow car's top speed";
    const float farAlong = Along() + 300.0f;
    const glm::vec3 heading = driver->racingLine.DirectionAt(farAlong);
    world.Scene().Destroy(&car->GetGameObject());
    CarSave save;
    save.id = "Pebble";
    car = world.SpawnVehicle(save.id, "bot", save, driver->racingLine.PointAt(farAlong) + glm::vec3(0, 0.5f, 0),
                             glm::quatLookAtLH(heading, glm::vec3(0, 1, 0)), true);
    stand->car = car->Vehicle();
    stand->topSpeed = car->Vehicle()->MaxSpeed();
    const float start = Along();
    world.Loop().RunFor(6.0);
    EXPECT_GT(glm::length(Body()->Velocity()), 15.0f) << "no longer held to the slow car's";
    EXPECT_GT(Along() - start, 40.0f);
    EXPECT_EQ(resets, 0);
}

TEST_F(BotDriverTest, ABoxedInCarBacksUpBeforeItAsksForAReset) {
    Drive(spawn.first, spawn.second);
    const glm::vec3 forward = spawn.second * glm::vec3(0, 0, 1);
    const glm::vec3 right = spawn.second * glm::vec3(1, 0, 0);
    for (const glm::vec3& side : {forward * 3.5f, -forward * 3.5f}) Box(spawn.first + side, {6.0f, 2.0f, 1.0f});
    for (const glm::vec3& side : {right * 2.2f, -right * 2.2f}) Box(spawn.first + side, {1.0f, 2.0f, 8.0f});
    bool backedUp = false;
    for (int tenth = 0; tenth < 300 && resets == 0; ++tenth) {
        world.Loop().RunFor(0.1);
        backedUp = backedUp || car->Vehicle()->ThrottleInput() < 0.0f;
    }
    EXPECT_TRUE(backedUp);
    EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace baton
