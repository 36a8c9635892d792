// The stunt cameras on a headless scene, stepped frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/TestWorld.h"
#include "vehicles/cameras/CameraLeadCtrl.h"
#include "vehicles/cameras/CameraLerpCtrl.h"
#include "vehicles/cameras/CameraSetDistanceCtrl.h"

namespace baton {
namespace {

using engine::GameObject;

// Compares positions only, so two cameras at one point that look different ways are at distance 0.
float Distance(const GameObject& a, const GameObject& b) {
    return glm::distance(a.GetTransform().Position(), b.GetTransform().Position());
}

// The normal camera behind the car, a second camera and the vantage point it glides to.
class LerpCameraTest : public ::testing::Test {
protected:
    LerpCameraTest() {
        engine::Scene& scene = world.Scene();
        first = scene.CreateObject("FirstCamera");
        first->GetTransform().SetPosition({0, 2, -6});
        second = scene.CreateObject("SecondCamera");
        goal = scene.CreateObject("Vantage");
        goal->GetTransform().SetPosition({40, 15, 100});
        goal->GetTransform().LookAt({0, 0, 100});
        ctrl = scene.CreateObject("Cameras")->AddComponent<CameraLerpCtrl>();
        ctrl->firstCamera = first;
        ctrl->secondCameraTr = second;
        ctrl->secondCameraFinalTr = goal;
        // The three object references are set before Init, which prepares the controller from
        // them. The second camera is expected to be hidden by the time the constructor ends.
        ctrl->Init();
        world.RunFrames(1);
    }

    engine::test::TestWorld world;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    GameObject* goal = nullptr;
    CameraLerpCtrl* ctrl = nullptr;
};

TEST_F(LerpCameraTest, GlidesFromTheNormalCameraToTheVantageInAboutASecond) {
    EXPECT_FALSE(second->ActiveSelf()) << "hidden until triggered";
    ctrl->OnCameraTrigger();
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    // The vantage is about 114 units from the normal camera, so a limit of 5 clearly separates the
    // start of the glide from its end.
    EXPECT_LT(Distance(*second, *first), 5.0f) << "it starts where the normal camera is";
    world.RunFrames(50);
    // Still gliding: a vantage moved now is followed.
    goal->GetTransform().SetPosition({40, 15, 120});
    // 50 and 12 frames make 62, just past the 60 or so that the glide takes. Landing on z = 120
    // rather than 100 shows that the vantage is read during the glide and not only at the trigger.
    world.RunFrames(12);
    EXPECT_LT(Distance(*second, *goal), 1e-3f) << "the last frame lands on the final pose";
    // A quaternion and its negative describe the same rotation, hence the absolute value.
    EXPECT_GT(glm::abs(glm::dot(second->GetTransform().Rotation(), goal->GetTransform().Rotation())), 0.9999f);
    // Over after about 60 frames: the camera stays where the glide left it.
    goal->GetTransform().SetPosition({40, 15, 140});
    world.RunFrames(10);
    // The vantage now stands at 140, so staying at 120 proves that it is no longer followed.
    EXPECT_NEAR(second->GetTransform().Position().z, 120.0f, 1e-3f);
    EXPECT_TRUE(ctrl->LerpMode()) << "until the next reset";
}

TEST_F(LerpCameraTest, ASecondTriggerDuringTheGlideChangesNothing) {
    ctrl->OnCameraTrigger();
    world.RunFrames(10);
    const glm::vec3 gliding = second->GetTransform().Position();
    ctrl->OnCameraTrigger();
    // No frame runs between the two readings, so the positions can be compared exactly.
    EXPECT_EQ(second->GetTransform().Position(), gliding) << "not put back at the normal camera";
    EXPECT_FALSE(first->ActiveSelf());
}

TEST_F(LerpCameraTest, AResetMidGlideShowsTheNormalCameraAndTheNextTriggerStartsAfresh) {
    ctrl->OnCameraTrigger();
    world.RunFrames(20);
    ctrl->DoReset();
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_FALSE(ctrl->LerpMode());
    world.RunFrames(5);
    // Puts the normal camera 56 units from where the first glide began, so a start from the old
    // pose would miss the limit of 5.
    first->GetTransform().SetPosition({0, 2, 50});
    ctrl->OnCameraTrigger();
    EXPECT_LT(glm::distance(second->GetTransform().Position(), glm::vec3(0, 2, 50)), 5.0f)
        << "the fresh glide starts from the normal camera's pose, not from where the old one stopped";
    EXPECT_TRUE(ctrl->LerpMode());
}

TEST_F(LerpCameraTest, ADisabledControllerIgnoresTheTrigger) {
    ctrl->SetEnabled(false);
    ctrl->OnCameraTrigger();
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_FALSE(ctrl->LerpMode());
}

class DistanceCameraTest : public ::testing::Test {
protected:
    DistanceCameraTest() {
        engine::Scene& scene = world.Scene();
        follow = scene.CreateObject("Camera")->AddComponent<engine::VehicleCamera>();
        // Set before Init so that the controller takes 6 as its start distance, the value a reset
        // goes back to.
        follow->distance = 6.0f;
        ctrl = scene.CreateObject("Cameras")->AddComponent<CameraSetDistanceCtrl>();
        ctrl->cameraController = follow;
        // At 0.5 per second the pull-back lasts two seconds, or 120 frames. After 30 frames it is
        // still under way, and after 130 it is over.
        ctrl->lerpSpeed = 0.5f;
        ctrl->targetDist = 25.0f;
        ctrl->Init();
        world.RunFrames(1);
    }

    engine::test::TestWorld world;
    engine::VehicleCamera* follow = nullptr;
    CameraSetDistanceCtrl* ctrl = nullptr;
};

TEST_F(DistanceCameraTest, PullsBackToTheTargetDistanceAndEnds) {
    EXPECT_FLOAT_EQ(ctrl->StartDistance(), 6.0f);
    ctrl->OnCameraTrigger();
    world.RunFrames(30);
    EXPECT_GT(follow->distance, 6.0f);
    EXPECT_LT(follow->distance, 25.0f) << "half way through its two seconds";
    ctrl->OnCameraTrigger();
    EXPECT_TRUE(ctrl->LerpMode()) << "a second trigger changes nothing";
    world.RunFrames(100);
    EXPECT_FLOAT_EQ(follow->distance, 25.0f);
    EXPECT_FALSE(ctrl->LerpMode()) << "a pull-back ends by itself";
}

TEST_F(DistanceCameraTest, AResetStopsThePullBackAndRestoresTheStartDistance) {
    ctrl->OnCameraTrigger();
    world.RunFrames(30);
    ctrl->DoReset();
    // Checked without running a frame: the reset itself puts the distance back. The 30 frames
    // after it would reveal a pull-back that was still running.
    EXPECT_FLOAT_EQ(follow->distance, 6.0f);
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(follow->distance, 6.0f) << "the stopped pull-back moves it no more";
    EXPECT_FALSE(ctrl->LerpMode());
}

TEST(LeadCamera, CutsToTheSecondCameraAndKeepsLookingAtTheTarget) {
    engine::test::TestWorld world;
    engine::Scene& scene = world.Scene();
    GameObject* first = scene.CreateObject("FirstCamera");
    first->GetTransform().SetPosition({0, 2, -6});
    GameObject* second = scene.CreateObject("SecondCamera");
    GameObject* car = scene.CreateObject("Car");
    GameObject* holder = scene.CreateObject("Cameras");
    // The holder is inactive while the component is added and its references are filled in.
    // Activating it afterwards starts the controller with all three in place, which is why there
    // is no Init call here.
    holder->SetActive(false);
    auto* ctrl = holder->AddComponent<CameraLeadCtrl>();
    ctrl->firstCamera = first;
    ctrl->secondCameraTr = second;
    ctrl->target = car;
    holder->SetActive(true);
    EXPECT_FALSE(second->ActiveSelf()) << "hidden when created";
    ctrl->OnCameraTrigger();
    EXPECT_FALSE(first->ActiveSelf());
    // A cut, not a glide: the second camera has the exact position before a single frame has run.
    EXPECT_EQ(second->GetTransform().Position(), glm::vec3(0, 2, -6));
    car->GetTransform().SetPosition({30, 10, 60});
    world.RunFrames(1);
    // The direction is taken from (0, 2, -6), so the second camera must stay where it was cut to
    // and only turn. A dot product above 0.9999 allows an error of less than one degree.
    const glm::vec3 toCar = glm::normalize(glm::vec3(30, 10, 60) - glm::vec3(0, 2, -6));
    EXPECT_GT(glm::dot(second->GetTransform().Forward(), toCar), 0.9999f);
}

}  // namespace
}  // namespace baton
