/*
 * Checks how a car gets its wheels from a saved wheel id, from writing two small wheel models to
 * disk to counting the copies under each wheel's visual. The fixture puts a resource manager, its
 * catalogue and an asset store into a test scene, builds a car there and records that car's own
 * tuning as the config. The tests set the wheel id in the save and mostly go through Apply, which
 * starts the request, drains the store and reports whether the callback ran. Requests and loads
 * are separate steps, so a test can also act between them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Scene.h"
#include "platform/render/Primitives.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/assembly/CarConfigApply.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/assembly/CarResourceManager.h"

namespace baton {
namespace {

// A car body with four holders 0.3 m up, and two wheel sets of different sizes.
std::shared_ptr<engine::ModelAsset> CarModel() {
    auto m = std::make_shared<engine::ModelAsset>();
    m->meshes.push_back(engine::primitives::Box({0.9f, 0.4f, 2.0f}));
    m->meshMaterials.push_back(
        {std::make_shared<engine::Material>("Paint", engine::ShadingModel::CarPaint, glm::vec4(1))});
    // Nodes refer to each other by index: the root at 0 lists 1 to 5, the body and then the four
    // holders, so the order of the push_back calls must match this list.
    m->nodes.push_back(engine::ModelNode{"CarA", {}, {1, 0, 0, 0}, {1, 1, 1}, -1, {1, 2, 3, 4, 5}});
    m->nodes.push_back(engine::ModelNode{"Body", {0, 0.7f, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0, {}});
    const char* holders[4] = {"WheelHolder_FL", "WheelHolder_FR", "WheelHolder_RL", "WheelHolder_RR"};
    // Even i gives x = -0.8 and odd i 0.8, while i < 2 gives z = 1.3. FL is therefore (-0.8, 0.3,
    // 1.3) and RR (0.8, 0.3, -1.3).
    for (int i = 0; i < 4; ++i)
        m->nodes.push_back(engine::ModelNode{
            holders[i], {i % 2 ? 0.8f : -0.8f, 0.3f, i < 2 ? 1.3f : -1.3f}, {1, 0, 0, 0}, {1, 1, 1}, -1, {}});
    m->roots = {0};
    return m;
}

std::shared_ptr<engine::ModelAsset> WheelModel(const char* name, float halfHeight) {
    auto m = std::make_shared<engine::ModelAsset>();
    // The half height plays the part of the wheel's radius when the model is scaled to fit, so it
    // decides the scale the tests expect.
    m->meshes.push_back(engine::primitives::Box({0.1f, halfHeight, halfHeight}));
    m->meshMaterials.push_back({std::make_shared<engine::Material>()});
    m->nodes.push_back(engine::ModelNode{name, {}, {1, 0, 0, 0}, {1, 1, 1}, 0, {}});
    m->roots = {0};
    return m;
}

class WheelsApplyHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine::WriteGltf(*WheelModel("Wheel_0", 0.5f), dir.Path() / "w0.gltf", error));
        ASSERT_TRUE(engine::WriteGltf(*WheelModel("Wheel_1", 2.0f), dir.Path() / "w1.gltf", error));
        // Wheel_9 is listed but its file is not written, which makes the load fail. That differs
        // from an id the catalogue does not know at all.
        catalogue.carResources = {{"Wheel_0", "w0.gltf"}, {"Wheel_1", "w1.gltf"}, {"Wheel_9", "missing.gltf"}};
        auto* m = world.Scene().CreateObject("Resources")->AddComponent<CarResourceManager>();
        m->carResourcesHolder = &catalogue;
        // The manager has to share the store that Apply drains, or the loads would not be
        // delivered there.
        m->store = store;
        car = InstantiateCar(CarModel(), world.Scene(), nullptr);
        helper = car->GetComponent<CarConfigApplyHelper>();
        // The car's own tuning: a record the controller accepts (an empty one is rejected).
        CarConfig cfg;
        CopyFromCar(cfg, *car->GetComponent<engine::VehicleController>());
        cfg.id = "CarA";
        cfg.defaultWheelId = "Wheel_0";
        configs.carConfigs.push_back(cfg);
        save.id = "CarA";
    }
    /// Applies `save`, delivers the loads and says whether the callback ran.
    bool Apply() {
        bool done = false;
        helper->ApplyConfig(save, configs, [&] { done = true; });
        // Draining before the return means that a callback delivered here still finds the local
        // `done` alive. False means none had come by then.
        store->Drain();
        return done;
    }
    engine::test::TestWorld world;
    engine::test::TempDir dir;
    std::shared_ptr<engine::AssetStore> store = std::make_shared<engine::AssetStore>(dir.Path());
    CarResourcesSO catalogue;
    CarConfigSO configs;
    engine::GameObject* car = nullptr;
    CarConfigApplyHelper* helper = nullptr;
    CarSave save;
};

engine::Transform& Visual(engine::GameObject& car, int i) {
    return car.GetComponent<engine::VehicleController>()->Wheels().at(i).visual->GetTransform();
}

TEST_F(WheelsApplyHelperTest, EmptyWheelIdGetsTheDefaultWrittenAndFittedToTheColliderRadius) {
    ASSERT_TRUE(Apply());
    EXPECT_EQ(save.look.wheelId, "Wheel_0");
    auto* vc = car->GetComponent<engine::VehicleController>();
    ASSERT_EQ(vc->Wheels().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        engine::Transform& v = Visual(*car, i);
        ASSERT_EQ(v.ChildCount(), 1u) << i;
        engine::Transform& copy = *v.GetChild(0);
        float radius = vc->Wheels()[i].collider->Radius();
        EXPECT_NEAR(radius, 0.3f, 1e-5f);
        // For Wheel_0 this is 0.3 / 0.5 = 0.6.
        EXPECT_NEAR(copy.LocalScale().x, radius / 0.5f, 1e-5f) << "radius / half height";
        // An unturned copy has the angle 0 and a half turn has pi, whatever its axis, so the axis
        // itself is not checked.
        bool turned = std::abs(glm::angle(copy.LocalRotation()) - glm::pi<float>()) < 1e-3f;
        EXPECT_EQ(turned, i % 2 == 0) << "even wheels are turned half a turn";
    }
}

TEST_F(WheelsApplyHelperTest, RefittingLeavesExactlyOneWheelPerHolderScaledForTheNewSet) {
    ASSERT_TRUE(Apply());
    save.look.wheelId = "Wheel_1";
    ASSERT_TRUE(Apply());
    ASSERT_TRUE(Apply());  // the same set again: released, reloaded, refitted
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Visual(*car, i).ChildCount(), 1u) << i;
        // For Wheel_1 this is 0.3 / 2.0 = 0.15. A copy left over from the first set would show up
        // as a second child or as a scale of 0.6.
        EXPECT_NEAR(Visual(*car, i).GetChild(0)->LocalScale().x, 0.3f / 2.0f, 1e-5f);
    }
    EXPECT_EQ(helper->wheelsApply.prevWheelId, "Wheel_1");
}

// Several worlds in one process (a fleet of bots): a car takes its wheels from its own world's
// manager, also once another world's, made later, is gone.
TEST_F(WheelsApplyHelperTest, ACarTakesItsWheelsFromItsOwnWorldWhileAnotherComesAndGoes) {
    engine::Scene& other = world.Scenes().CreateScene("Other");
    other.CreateObject("Resources")->AddComponent<CarResourceManager>()->store = store;
    world.Scenes().UnloadScene("Other");
    // With the process-wide instance null, the Apply below can succeed only if the car finds its
    // manager some other way.
    ASSERT_EQ(CarResourceManager::Instance(), nullptr) << "the process-wide one went with its world";
    ASSERT_TRUE(Apply());
    EXPECT_EQ(Visual(*car, 0).ChildCount(), 1u);
}

TEST_F(WheelsApplyHelperTest, MissingWheelSetFitsNothingAndNeverCallsBack) {
    save.look.wheelId = "Wheel_9";
    EXPECT_FALSE(Apply());
    save.look.wheelId = "Wheel_404";
    EXPECT_FALSE(Apply());
    EXPECT_EQ(Visual(*car, 0).ChildCount(), 0u);
}

TEST_F(WheelsApplyHelperTest, ACarDestroyedBeforeItsWheelsArriveIsLeftAlone) {
    // The store is not drained yet, so the wheels are still on their way when the car is
    // destroyed.
    helper->ApplyConfig(save, configs, nullptr);
    world.Scene().DestroyImmediate(car);
    store->Drain();  // must not touch the destroyed controller
    EXPECT_EQ(world.Scene().Find("Wheel_0"), nullptr) << "no wheel copies made for a car that is gone";
}

}  // namespace
}  // namespace baton
