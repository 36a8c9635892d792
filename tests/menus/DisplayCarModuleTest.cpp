/*
 * Checks that the display stand ends up with the car asked for last when two models are requested
 * in quick succession. Two small models are written to a temporary folder and loaded through the
 * asset store and the resource manager. Both requests are made before the store is drained, so the
 * first is already outdated when the loads are finished.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/CarResourcesSO.h"
#include "data/CarSave.h"
#include "menus/DisplayCarModule.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Scene.h"
#include "platform/render/Primitives.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/CarResourceManager.h"

namespace baton {
namespace {

// Makes the smallest model that will do for a car: one box, one material and one root node. The
// node carries the car's name.
std::shared_ptr<engine::ModelAsset> BoxCar(const char* name) {
    auto m = std::make_shared<engine::ModelAsset>();
    m->meshes.push_back(engine::primitives::Box({0.9f, 0.4f, 2.0f}));
    m->meshMaterials.push_back({std::make_shared<engine::Material>()});
    // No offset, no rotation (the quaternion starts with w), unit scale, and mesh 0.
    m->nodes.push_back(engine::ModelNode{name, {}, {1, 0, 0, 0}, {1, 1, 1}, 0, {}});
    m->roots = {0};
    return m;
}

// The player flips to another car before the first one's model arrived: the earlier
// load still completes, and must not put its car on the stand over the one asked for.
TEST(DisplayCarModule, ALateModelOfAnEarlierCarIsNotShown) {
    engine::test::TestWorld world;
    engine::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(engine::WriteGltf(*BoxCar("CarA"), dir.Path() / "a.gltf", error));
    ASSERT_TRUE(engine::WriteGltf(*BoxCar("CarB"), dir.Path() / "b.gltf", error));
    auto store = std::make_shared<engine::AssetStore>(dir.Path());
    CarResourcesSO catalogue;
    catalogue.carResources = {{"CarA", "a.gltf"}, {"CarB", "b.gltf"}};
    auto* manager = world.Scene().CreateObject("Resources")->AddComponent<CarResourceManager>();
    manager->carResourcesHolder = &catalogue;
    manager->store = store;
    DisplayCarModule display;
    display.placeholder = world.Scene().CreateObject("Stand");
    int ready = 0;
    CarSave first, second;
    first.id = "CarA";
    second.id = "CarB";
    display.ShowCar(first, [&] { ++ready; });
    display.ShowCar(second, [&] { ++ready; });
    // Finishes both loads, so the outdated one has had its chance to reach the stand before the
    // checks.
    store->Drain();
    engine::Transform& stand = display.placeholder->GetTransform();
    ASSERT_EQ(stand.ChildCount(), 1u);
    EXPECT_EQ(stand.GetChild(0)->GetGameObject().Name(), "CarB");
    // Two requests but one call: the replaced request must not report a car as ready.
    EXPECT_EQ(ready, 1);
}

}  // namespace
}  // namespace baton
