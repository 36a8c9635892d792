// Every catalogue car built as a race builds it (its own model, the hull around its body,
// the wheels at its holders, the catalogue's tuning) on test ground: what the box car of
// the car test cannot show, a body that settles onto the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "data/ContentCatalogues.h"
#include "platform/assets/GltfReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/assembly/CarConfigApply.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/network/RaceVehicleBuilder.h"

namespace baton {
namespace {

// Steeper than any climb of the content tracks (Summit's steepest is a little over 8 degrees,
// driven uphill on its return legs); the race tests keep the tracks below it.
constexpr float kSteepestContentGrade = 10.0f;
// Metres of air a car standing at rest on flat ground keeps under its hull.
constexpr float kHullMargin = 0.05f;

std::filesystem::path ContentDir() {
    const char* source = std::getenv("BATON_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

const ContentCatalogues& Catalogues() {
    static ContentCatalogues catalogues;
    static bool loaded = (catalogues.Load(ContentDir()), true);
    (void)loaded;
    return catalogues;
}

std::vector<std::string> CarIds() {
    std::vector<std::string> ids;
    for (const CarConfig& car : Catalogues().carConfigSo.carConfigs) ids.push_back(car.id);
    return ids;
}

// The car on ground tilted by `gradeDegrees` about x, facing +z (uphill), settled on its springs.
struct ModelCarOnGround {
    engine::test::TestWorld world;
    engine::GameObject* root = nullptr;
    engine::VehicleController* car = nullptr;

    ModelCarOnGround(const std::string& id, float gradeDegrees) { Build(id, gradeDegrees); }

    void Build(const std::string& id, float gradeDegrees) {
        engine::Scene& scene = world.Scene();
        const glm::quat tilt = glm::angleAxis(-glm::radians(gradeDegrees), glm::vec3(1, 0, 0));
        engine::BuildFlatGround(scene, "Ground", 60.0f, 600.0f).GetTransform().SetRotation(tilt);
        const CarResource* resource = Catalogues().carResourcesSo.Find(id);
        const CarConfig* config = Catalogues().carConfigSo.Find(id);
        ASSERT_TRUE(resource && config) << id;
        std::string error;
        auto model = engine::ReadGltf(ContentDir() / "models" / resource->reference, error);
        ASSERT_TRUE(model) << error;
        root = InstantiateCar(model, scene, nullptr, CarAssemblyOptions{.kinematic = false});
        AddHull(scene, *root, "Body");
        car = root->GetComponent<engine::VehicleController>();
        const std::vector<float> travels = CarConfigApplyHelper::SuspensionTravels(*car);
        ApplyToCar(*config, *car);
        CarConfigApplyHelper::KeepMountsAboveHolders(*car, travels);
        auto* body = root->GetComponent<engine::Rigidbody>();
        body->SetPosition(tilt * glm::vec3(0.0f, 0.4f, 0.0f));
        body->SetRotation(tilt);
        world.RunFor(2.0);
    }

    // Height of the hull's lowest corner above the ground's plane, metres.
    float HullClearance() const {
        const engine::Transform* hull = root->GetTransform().Find("Body")->Find("Hull");
        const auto* box = hull->GetGameObject().GetComponent<engine::BoxCollider>();
        float lowest = 1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            lowest = std::min(lowest, hull->TransformPoint(box->Center() + 0.5f * box->Size() * sign).y);
        }
        return lowest;
    }
    glm::vec3 Position() const { return root->GetTransform().Position(); }
};

class CatalogueModelCar : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogueModelCar, StandsOnItsWheelsWithTheHullClearOfTheGround) {
    ModelCarOnGround ground(GetParam(), 0.0f);
    ASSERT_NE(ground.car, nullptr);
    EXPECT_GT(ground.HullClearance(), kHullMargin);
    for (const engine::VehicleWheel& wheel : ground.car->Wheels()) EXPECT_TRUE(wheel.collider->IsGrounded());
}

TEST_P(CatalogueModelCar, ClimbsTheSteepestGradeOfTheContentFromStandstill) {
    ModelCarOnGround ground(GetParam(), kSteepestContentGrade);
    ASSERT_NE(ground.car, nullptr);
    const glm::vec3 start = ground.Position();
    ground.car->SetThrottleInput(1.0f);
    ground.world.RunFor(10.0);
    const glm::vec3 uphill =
        glm::angleAxis(-glm::radians(kSteepestContentGrade), glm::vec3(1, 0, 0)) * glm::vec3(0, 0, 1);
    // A gentle 1 m/s² up the hill covers 50 m in ten seconds; a hull scraping the road gets nowhere.
    EXPECT_GT(glm::dot(ground.Position() - start, uphill), 50.0f);
    EXPECT_GT(ground.car->Speed(), 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueModelCar, ::testing::ValuesIn(CarIds()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace baton
