// The race component of a vehicle without the network: resets, the fall and chore modules,
// airplane explosions, lap forwarding, the follow camera and the name label.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestWorld.h"
#include "tests/vehicles/network/TestRaceSession.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/effects/CarExplosionController.h"
#include "vehicles/effects/ScreenFX.h"
#include "vehicles/network/MpCarLabel.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/network/VehicleMarker.h"
#include "vehicles/track/RaceChores.h"

namespace baton {
namespace {

using engine::GameObject;

// A layer index, not a mask: killingLayers needs the bit 1u << 8.
constexpr int kKillingLayer = 8;

// Fixture for the race component, with TestRaceSession in place of a networked race: it supplies
// players, the reset position and killing layers, and collects the reported laps. Tests either let
// the world run or call single module methods directly.
class CarControllerTest : public ::testing::Test {
protected:
    engine::test::TestWorld world;
    engine::Scene& scene = world.Scene();
    test::TestRaceSession session;
    engine::LogCapture log;

    // Gives the owner id used by the helpers below an entry in the session. Without it
    // ResetToCheckpoint logs an error and leaves the vehicle where it is.
    CarControllerTest() { session.players["me"] = {"Me", 4}; }

    // The local player's box car at `at`; `gravity` false lets it float where it is put.
    MultiplayerCarController& OwnCar(glm::vec3 at, bool gravity = true, bool mine = true) {
        // The marker is in place before the controller is added, and Bind comes last. With mine
        // false the id is still "me", so tests on foreign cars depend on the ownership flag alone.
        engine::VehicleController& car = engine::BuildBoxCar(scene, "Car", at);
        car.CachedRigidbody()->SetUseGravity(gravity);
        car.GetGameObject().AddComponent<VehicleMarker>();
        auto* c = car.GetGameObject().AddComponent<MultiplayerCarController>();
        c->Bind(mine, "me");
        return *c;
    }

    // The local player's airplane at `at`, flying along +z at 10 m/s.
    MultiplayerCarController& OwnPlane(glm::vec3 at) {
        GameObject* o = scene.CreateObject("Plane");
        o->GetTransform().SetPosition(at);
        // Gravity is off, so the plane keeps its height and its path to a wall is a straight line.
        o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        // The collider sits on a child, which makes an explosion prove that it reaches below the
        // root.
        scene.CreateObject("Hull", o)->AddComponent<engine::SphereCollider>();
        o->AddComponent<PlaneController>();
        auto* marker = o->AddComponent<VehicleMarker>();
        // Set before the controller is added; the same controller class treats cars and airplanes
        // differently by this type.
        marker->vehicleType = VehicleType::Airplane;
        marker->lookATransform = scene.CreateObject("LookAt", o);
        o->AddComponent<CarExplosionController>()->explodedGo = scene.CreateObject("Exploded", o);
        auto* c = o->AddComponent<MultiplayerCarController>();
        c->Bind(true, "me");
        return *c;
    }

    // A slab 40 wide, 40 high and 1 thick, centred at height 20, so a vehicle at that height meets
    // its face at z - 0.5.
    GameObject& Wall(float z, int layer) {
        GameObject* w = scene.CreateObject("Wall");
        w->SetLayer(layer);
        w->GetTransform().SetPosition(glm::vec3(0, 20, z));
        w->AddComponent<engine::BoxCollider>()->SetSize({40, 40, 1});
        return *w;
    }

    static engine::Rigidbody& Body(MultiplayerCarController& c) { return *c.Vehicle()->CachedRigidbody(); }
};

TEST_F(CarControllerTest, CheckpointsSetTheResetPointOfTheOwnersCarOnly) {
    MultiplayerCarController& car = OwnCar({0, 5, 0}, false);
    GameObject* checkpoint = scene.CreateObject("Checkpoint");
    const glm::quat facing = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    checkpoint->GetTransform().SetPositionAndRotation({30, 2, 40}, facing);
    car.UpdateResetTransform(checkpoint->GetTransform());
    EXPECT_EQ(session.resetPos, glm::vec3(30, 2, 40));

    checkpoint->GetTransform().SetPosition({-5, 0, 0});
    // One car that is not ours and one airplane that is: both must leave the stored reset point
    // untouched.
    OwnCar({10, 5, 0}, false, false).UpdateResetTransform(checkpoint->GetTransform());
    OwnPlane({0, 50, 0}).UpdateResetTransform(checkpoint->GetTransform());
    EXPECT_EQ(session.resetPos, glm::vec3(30, 2, 40)) << "neither another player's car nor an airplane";

    // Motion and inputs are made non-zero first, so the zeros below prove that the reset clears
    // them. A leftover velocity would carry the car off its checkpoint.
    Body(car).SetVelocity({0, 0, 25});
    Body(car).SetAngularVelocity({0, 3, 0});
    car.Vehicle()->SetThrottleInput(1.0f);
    car.Vehicle()->SetSteerInput(-0.4f);
    car.ResetToCheckpoint();
    EXPECT_EQ(Body(car).Position(), glm::vec3(30, 2, 40));
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(Body(car).Rotation(), facing)), 1.0f, 1e-5f);
    EXPECT_EQ(Body(car).Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(Body(car).AngularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(car.Vehicle()->ThrottleInput(), 0.0f);
    EXPECT_EQ(car.Vehicle()->SteerInput(), 0.0f);
}

TEST_F(CarControllerTest, ResetWithoutRaceDataForTheOwnerLogsAndLeavesTheCarAlone) {
    MultiplayerCarController& car = OwnCar({3, 5, 0}, false);
    // With the owner's entry gone the reset must give up before it touches the body.
    session.players.clear();
    car.ResetToCheckpoint();
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Data not found"));
    EXPECT_EQ(Body(car).Position(), glm::vec3(3, 5, 0));
}

TEST_F(CarControllerTest, ACarInTheAirForThreeSecondsIsPutBackOnItsCheckpoint) {
    session.resetPos = {0, 400, 0};
    MultiplayerCarController& car = OwnCar({0, 400, 0});  // nothing below it: it falls for ever
    // Free fall over 2.9 s drops the car about 41 m, to roughly y = 359, so a height below 370
    // shows that no reset has happened yet.
    world.RunFor(2.9);
    EXPECT_LT(Body(car).Position().y, 370.0f);
    world.RunFor(0.2);
    // The reset at three seconds leaves about a tenth of a second of new fall, a few centimetres.
    // Without it the car would be near y = 353.
    EXPECT_GT(Body(car).Position().y, 395.0f) << "reset once the three seconds were up";
}

TEST_F(CarControllerTest, TouchingAnythingRestartsTheFallTimer) {
    engine::BuildFlatGround(scene, "Ground", 100.0f, 100.0f);
    // Far off to the side, so x alone tells whether the car was reset.
    session.resetPos = {60, 10, 0};
    MultiplayerCarController& car = OwnCar({0, 1.5f, 0});
    // On its roof: the wheels point at the sky, the body lands on the ground.
    Body(car).SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
    // The drop from 1.5 m takes about half a second at most, so the restarted timer ends around
    // 3.5 s: not yet at 3.1 s, but well before 4.6 s. Staying in contact must not keep restarting
    // it, or a car on its roof would never be recovered.
    world.RunFor(3.1);
    EXPECT_LT(Body(car).Position().x, 1.0f) << "the landing restarted the three seconds";
    world.RunFor(1.5);
    EXPECT_GT(Body(car).Position().x, 50.0f) << "lying on its roof counts as not on the ground";
}

TEST_F(CarControllerTest, AirborneChoresReportWholeMetresWithoutCarryingTheFraction) {
    // Declared before the subscription whose callback writes into it, so it is destroyed after it.
    std::vector<std::pair<DailyChoresTypes, int>> reports;
    auto sub = RaceChores::EOnPerform.Subscribe([&](DailyChoresTypes t, int v) { reports.emplace_back(t, v); });
    MultiplayerCarController& car = OwnCar({0, 50, 0}, false);  // no ground anywhere: airborne
    ChoreCarModule& chores = *car.Chores();
    engine::Transform& node = car.GetTransform();
    // Moves the node and runs the airborne step by hand, with no frames in between, so distances
    // are exact.
    auto flyTo = [&](float x) {
        node.SetPosition({x, 50, 0});
        chores.UpdateAirborne();
    };
    flyTo(1.7f);  // 1.7 m from where it left the ground: 1 reported, 0.7 not carried
    flyTo(2.5f);  // 0.8 m past the report
    flyTo(2.8f);  // 1.1 m past it
    EXPECT_EQ(reports, (std::vector<std::pair<DailyChoresTypes, int>>{{DailyChoresTypes::TotalAirborne, 1},
                                                                      {DailyChoresTypes::TotalAirborne, 1}}));
    car.Vehicle()->SetDeactivated(true);  // counts as on the ground: a new flight starts here
    flyTo(3.0f);
    car.Vehicle()->SetDeactivated(false);
    // From the new start at 3.0 this is 2.5 m, reported as 2 in a single call.
    flyTo(5.5f);
    EXPECT_EQ(reports.back(), std::make_pair(DailyChoresTypes::TotalAirborne, 2));
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(CarControllerTest, DriftPointsComeFromSlipOnHardGroundOnly) {
    std::vector<std::pair<DailyChoresTypes, int>> reports;
    auto sub = RaceChores::EOnPerform.Subscribe([&](DailyChoresTypes t, int v) { reports.emplace_back(t, v); });
    MultiplayerCarController& car = OwnCar({0, 50, 0}, false);
    // The engine's own controller, needed to reach the wheel simulation behind the vehicle.
    auto& controller = *car.GetComponent<engine::VehicleController>();
    // Writes the contact state straight into the wheels. No frame runs during the test, so the
    // physics cannot overwrite it.
    auto slide = [&](engine::SurfaceKind surface) {
        for (auto& wheel : controller.Wheels()) {
            auto& state = wheel.collider->Sim().state;
            state.grounded = true;
            state.combinedSlip = 7.0f;  // (7 - 2) / 5: a full share per wheel
            state.surface = surface;
        }
    };
    // A full second at this slip would be worth 40 points on hard ground, so an empty list shows
    // that soft ground earns nothing.
    slide(engine::SurfaceKind::Soft);
    car.Chores()->UpdateDrift(1.0f);
    EXPECT_TRUE(reports.empty());
    slide(engine::SurfaceKind::Hard);
    car.Chores()->UpdateDrift(0.02f);  // 4 wheels x 0.02 s x 10: 0.8 points
    EXPECT_TRUE(reports.empty());
    car.Chores()->UpdateDrift(0.02f);  // 1.6: one reported, the rest dropped
    EXPECT_EQ(reports, (std::vector<std::pair<DailyChoresTypes, int>>{{DailyChoresTypes::Drift, 1}}));
    // The remaining 0.6 is discarded with the report, so the next drift starts from zero.
    EXPECT_EQ(car.Chores()->driftPoints, 0.0f);
}

TEST_F(CarControllerTest, AnAirplaneExplodesOnAKillingLayerAndIsRestoredAtItsCheckpoint) {
    session.killingLayers = 1u << kKillingLayer;
    session.resetPos = {0, 300, 0};
    GameObject* cameraObject = scene.CreateObject("Camera");
    auto* post = cameraObject->AddComponent<engine::PostProcessLayer>();
    // Off at the start, so that only the explosion can have switched it on.
    post->SetEnabled(false);
    auto* fx = cameraObject->AddComponent<ScreenFX>();
    fx->postProcessLayer = post;
    session.screenFx = fx;
    // At 10 m/s the plane needs a little over a second to reach it, well inside the five seconds
    // allowed below.
    Wall(12, kKillingLayer);
    MultiplayerCarController& plane = OwnPlane({0, 20, 0});
    auto* hull = plane.GetGameObject().GetTransform().Find("Hull")->GetGameObject().GetComponent<engine::Collider>();

    ASSERT_TRUE(world.RunUntil([&] { return plane.IsExploded(); }, 5.0));
    // An exploded plane is out of play in several ways at once: marked unusable, deactivated,
    // kinematic and without collision. Restoring it has to undo them all, as the checks after the
    // wait mirror.
    EXPECT_TRUE(plane.IsMarkedUnusable());
    EXPECT_TRUE(plane.Vehicle()->Deactivated());
    EXPECT_TRUE(Body(plane).IsKinematic());
    EXPECT_FALSE(hull->Enabled());
    EXPECT_TRUE(post->Enabled()) << "the wasted look is on";
    plane.Explode();    // a second crash while exploded changes nothing
    plane.OnExplode();  // nor does a repeated remote call
    world.RunFrames(1);
    // The cloud is the only particle system here, so a repeated explosion would show up as a
    // second one.
    EXPECT_EQ(scene.FindObjectsOfType<engine::ParticleSystem>().size(), 1u) << "one explosion cloud";
    // Any transform serves as the finish line, since the call must be dropped before it is used.
    plane.OnLapFinish(FinishMode::Finish, cameraObject->GetTransform());
    EXPECT_TRUE(session.laps.empty()) << "laps are ignored while unusable";

    // The explosion began at least one frame ago; the extra tenth of a second makes sure its
    // duration has passed.
    world.RunFor(MultiplayerCarController::kExplosionSeconds + 0.1);
    EXPECT_FALSE(plane.IsExploded());
    EXPECT_FALSE(plane.IsMarkedUnusable());
    EXPECT_FALSE(plane.Vehicle()->Deactivated());
    EXPECT_FALSE(Body(plane).IsKinematic());
    EXPECT_TRUE(hull->Enabled());
    EXPECT_FALSE(post->Enabled());
    // It crashed at height 20, so only the reset to y = 300 can bring it above 290.
    EXPECT_GT(Body(plane).Position().y, 290.0f) << "back at the checkpoint";
}

TEST_F(CarControllerTest, OnlyAnAirplaneOnAKillingLayerExplodes) {
    session.killingLayers = 1u << kKillingLayer;
    // Layer 9 is not in the mask, which holds only bit 8.
    Wall(12, kKillingLayer + 1);
    MultiplayerCarController& plane = OwnPlane({0, 20, 0});
    MultiplayerCarController& car = OwnCar({30, 20, 0}, false);
    // Moved in front of the car before any frame runs. The walls span x from -20 to 20 and from 10
    // to 50, so the plane at 0 meets just the harmless one and the car at 30 just the killing one.
    Wall(12, kKillingLayer).GetTransform().SetPosition({30, 20, 12});
    Body(car).SetVelocity({0, 0, 10});
    // Two seconds at 10 m/s would cover 20 m unobstructed, so staying short of z = 12 proves the
    // contact.
    world.RunFor(2.0);
    EXPECT_LT(Body(plane).Position().z, 12.0f) << "it did hit its wall";
    EXPECT_LT(Body(car).Position().z, 12.0f) << "it did hit its wall";
    EXPECT_FALSE(plane.IsExploded()) << "a wall on a harmless layer";
    EXPECT_FALSE(car.IsExploded()) << "cars never explode";
}

TEST_F(CarControllerTest, LapFinishesOfTheOwnersVehicleGoToTheSession) {
    MultiplayerCarController& mine = OwnCar({0, 5, 0}, false);
    // Bound to the same id as the first car but not owned, so its lap must not be reported.
    MultiplayerCarController& theirs = OwnCar({10, 5, 0}, false, false);
    GameObject* line = scene.CreateObject("Line");
    mine.OnLapFinish(FinishMode::Finish, line->GetTransform());
    theirs.OnLapFinish(FinishMode::Start, line->GetTransform());
    // Stops the test here if the count is wrong, because the lines below index the first entry.
    ASSERT_EQ(session.laps.size(), 1u);
    EXPECT_EQ(session.laps[0].owner, "me");
    EXPECT_EQ(session.laps[0].mode, FinishMode::Finish);
    EXPECT_EQ(session.laps[0].node, &line->GetTransform());
    EXPECT_TRUE(log.Contains("OnFinnish"));
    // An unusable vehicle no longer reports laps, even for its owner, so the count stays at one.
    mine.SetMarkedUnusable(true);
    mine.OnLapFinish(FinishMode::Start, line->GetTransform());
    EXPECT_EQ(session.laps.size(), 1u);
}

TEST_F(CarControllerTest, TheCameraTrailsACarRidesAnAirplaneAndSwitchesToTheHighView) {
    MultiplayerCarController& car = OwnCar({0, 5, 0}, false);
    car.SwitchCameraMode();
    // The flag must not flip without a camera, or the first switch after ConfigCamera would go the
    // wrong way.
    EXPECT_FALSE(car.Marker()->cameraOnTop) << "no camera yet: nothing to switch";

    auto* camera = scene.CreateObject("Camera")->AddComponent<engine::VehicleCamera>();
    car.ConfigCamera(camera);
    EXPECT_EQ(camera->mode, engine::VehicleCamera::Mode::SmoothFollow);
    EXPECT_EQ(camera->target.Get(), &car.GetGameObject());
    EXPECT_EQ(camera->distance, 10.0f);
    EXPECT_EQ(camera->height, 3.5f);
    car.SwitchCameraMode();
    EXPECT_TRUE(car.Marker()->cameraOnTop);
    EXPECT_EQ(camera->distance, 5.0f);
    EXPECT_EQ(camera->height, 7.0f);
    EXPECT_EQ(camera->viewHeightRatio, 0.1f);
    // A second switch has to restore distance, height and view ratio together.
    car.SwitchCameraMode();
    EXPECT_EQ(camera->distance, 10.0f);
    EXPECT_EQ(camera->height, 3.5f);
    EXPECT_EQ(camera->viewHeightRatio, 0.5f);

    MultiplayerCarController& plane = OwnPlane({0, 50, 0});
    // Takes over the camera that was just following the car, so mode and target must both be
    // replaced.
    plane.ConfigCamera(camera);
    EXPECT_EQ(camera->mode, engine::VehicleCamera::Mode::AttachTo);
    // The plane is viewed from its look-at child, not from its root as the car is.
    EXPECT_EQ(camera->target.Get(), plane.Marker()->lookATransform.Get());
    EXPECT_EQ(plane.GetComponent<PlaneController>()->mainCamera.Get(), &camera->GetGameObject());
    plane.SwitchCameraMode();
    // The flag still toggles for an airplane, but the camera mode does not react to it.
    EXPECT_TRUE(plane.Marker()->cameraOnTop);
    EXPECT_EQ(camera->mode, engine::VehicleCamera::Mode::AttachTo) << "an airplane keeps its view";
}

TEST_F(CarControllerTest, TheNameLabelFloatsOverTheCarAndFacesTheWayTheCameraLooks) {
    MultiplayerCarController& theirs = OwnCar({4, 5, 8}, false, false);
    GameObject* cameraObject = scene.CreateObject("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->GetTransform().SetPosition({-10, 12, -20});
    cameraObject->GetTransform().LookAt({4, 5, 8});
    // Parent, texts and panel are ready as soon as Init returns; position and facing are checked
    // after a frame has run.
    MpCarLabel& label = theirs.labelCarModule.Init(theirs.GetGameObject(), {"Bea", 7}, camera);
    EXPECT_EQ(label.GetTransform().Parent(), &theirs.GetTransform());
    EXPECT_TRUE(label.isActivated);
    EXPECT_EQ(label.nameTxt->Text(), "Bea");
    EXPECT_EQ(label.levelTxt->Text(), "7");
    EXPECT_TRUE(label.panel->ActiveSelf());
    world.RunFrames(1);
    EXPECT_LT(glm::distance(label.GetTransform().Position(), glm::vec3(4, 5 + MpCarLabel::kHeight, 8)), 1e-4f);
    // A dot product near 1 means that the label looks along the camera's direction, not back
    // towards it.
    EXPECT_GT(glm::dot(label.GetTransform().Forward(), cameraObject->GetTransform().Forward()), 0.9999f);
    cameraObject->GetTransform().LookAt({4, 5, -100});  // turned away: the car is behind it
    world.RunFrames(1);
    EXPECT_FALSE(label.panel->ActiveSelf());
}

TEST(CarChangeFlagTest, OnlyALeadingTrueMarksACarChange) {
    using engine::net::Value;
    engine::LogCapture log;
    EXPECT_FALSE(MultiplayerCarController::ReadIsCarChange({}));
    EXPECT_TRUE(MultiplayerCarController::ReadIsCarChange({Value(true)}));
    // Only the first value is read, so a later true does not count.
    EXPECT_FALSE(MultiplayerCarController::ReadIsCarChange({Value(false), Value(true)}));
    EXPECT_FALSE(log.Contains(engine::log::Level::Error, "car-change"));
    // A first value of the wrong type counts as false and is logged as an error. The empty list
    // and the plain booleans above must log nothing, which is why that check comes before this
    // call.
    EXPECT_FALSE(MultiplayerCarController::ReadIsCarChange({Value("yes")}));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "car-change flag"));
}

TEST_F(CarControllerTest, AMalformedStreamIsLoggedOnceAndIgnored) {
    MultiplayerCarController& theirs = OwnCar({0, 5, 0}, false, false);
    // Junk arrives with times 1000 to 1002, later than the valid state at 900. If a bad packet
    // advanced the clock, the good one would look old.
    for (int i = 0; i < 3; ++i) theirs.ReadStream({engine::net::Value("junk")}, 1000 + i, 1000 + i);
    theirs.ReadStream(VehicleState{}.ToValues(), 900, 900);
    // The received state is applied during the frame, so the applied time can be read only after
    // it.
    world.RunFrames(1);
    size_t lines = 0;
    // Adds 1 per matching line; three bad packets must leave exactly one.
    for (const auto& line : log.Lines()) lines += line.find("Bad state stream") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(theirs.Sync().LastAppliedServerTimeMs(), 900) << "the bad ones did not count as received";
}

}  // namespace
}  // namespace baton
