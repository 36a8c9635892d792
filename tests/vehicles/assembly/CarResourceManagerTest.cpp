/*
 * Checks how car models are loaded, shared and released by catalogue id, using small glTF files in
 * a temporary directory. A request returns the model if it is already loaded; otherwise it returns
 * null, and the callback runs once the store delivers the load. Nothing is delivered until a test
 * drains the store, which lets it act while a load is still pending. Weak pointers show whether a
 * release really freed the model.
 */
#include <gtest/gtest.h>

#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "tests/support/TempDir.h"
#include "vehicles/assembly/CarResourceManager.h"

namespace baton {
namespace {

// The node name is written into the file, so a test can tell from a loaded model which file it
// came from.
std::shared_ptr<engine::ModelAsset> OneNode(const std::string& name) {
    auto m = std::make_shared<engine::ModelAsset>();
    m->nodes.emplace_back().name = name;
    m->roots = {0};
    return m;
}

class CarResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine::WriteGltf(*OneNode("CarA"), dir.Path() / "cars/CarA.gltf", error));
        ASSERT_TRUE(engine::WriteGltf(*OneNode("Wheel_0"), dir.Path() / "wheels/Wheel_0.gltf", error));
        catalogue.carResources = {{"CarA", "cars/CarA.gltf"},
                                  {"Wheel_0", "wheels/Wheel_0.gltf"},
                                  {"CarA", "wheels/Wheel_0.gltf"},  // duplicate id: never used
                                  {"Broken", "cars/none.gltf"}};
        owner = scene.CreateObject("Resources");
        manager = owner->AddComponent<CarResourceManager>();
        // The manager keeps a plain pointer to the catalogue. The scene is declared after the
        // catalogue and so is destroyed before it.
        manager->carResourcesHolder = &catalogue;
        manager->store = storePtr;
    }

    /// Requests `id` and runs the store until its load is delivered.
    Blueprint Loaded(const std::string& id) {
        // The first call only starts the load, and the second picks up the result. A failed load
        // would give null here and leave a new load pending.
        manager->GetBlueprint(id, nullptr);
        store.Drain();
        return manager->GetBlueprint(id, nullptr);
    }

    engine::test::TempDir dir;
    std::shared_ptr<engine::AssetStore> storePtr = std::make_shared<engine::AssetStore>(dir.Path());
    engine::AssetStore& store = *storePtr;
    CarResourcesSO catalogue;
    engine::Scene scene{"s"};
    engine::GameObject* owner = nullptr;
    CarResourceManager* manager = nullptr;
};

TEST_F(CarResourceManagerTest, RequestsDuringOneLoadShareItAndBothCallbacksFireInOrder) {
    std::vector<std::pair<int, Blueprint>> calls;
    EXPECT_EQ(manager->GetBlueprint("CarA", [&](Blueprint b) { calls.emplace_back(1, b); }), nullptr);
    EXPECT_EQ(manager->GetBlueprint("CarA", [&](Blueprint b) { calls.emplace_back(2, b); }), nullptr);
    EXPECT_EQ(store.Pending(), 1u) << "one load only";
    store.Drain();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[1].first, 2);
    ASSERT_TRUE(calls[0].second);
    EXPECT_EQ(calls[0].second, calls[1].second);
    // Had the later CarA entry been used, this name would be Wheel_0.
    EXPECT_EQ(calls[0].second->nodes[0].name, "CarA") << "first entry of a duplicated id";
}

// A caller must use the return value, because the callback is dropped when the model is already
// there. Draining and pumping afterwards shows that it was not merely postponed.
TEST_F(CarResourceManagerTest, LoadedTemplateComesBackAtOnceWithoutCallingBack) {
    Blueprint first = Loaded("CarA");
    ASSERT_TRUE(first);
    int calls = 0;
    EXPECT_EQ(manager->GetBlueprint("CarA", [&](Blueprint) { ++calls; }), first);
    store.Drain();
    store.Pump();
    EXPECT_EQ(calls, 0);
}

TEST_F(CarResourceManagerTest, ReleaseWhileLoadingIsIgnoredAndTheTemplateStaysLoaded) {
    manager->GetBlueprint("CarA", nullptr);
    manager->Release("CarA");
    store.Drain();
    Blueprint b = manager->GetBlueprint("CarA", nullptr);
    ASSERT_TRUE(b);
    std::weak_ptr<const engine::ModelAsset> weak = b;
    // The local pointer is an owner too, so it must go before the release can free the model.
    b.reset();
    // Two requests were made, yet this one release unloads the model: requests are not counted.
    manager->Release("CarA");
    EXPECT_TRUE(weak.expired()) << "the next release unloads it";
}

TEST_F(CarResourceManagerTest, ReleasesOfIdleEntriesDoNothingAndARequestAfterReleaseLoadsAgain) {
    manager->Release("Wheel_0");  // never requested
    ASSERT_TRUE(Loaded("Wheel_0"));
    manager->Release("Wheel_0");
    manager->Release("Wheel_0");  // twice
    int calls = 0;
    // A model adds 1 and an empty result 100, so a total of 1 means exactly one delivery, with a
    // model.
    EXPECT_EQ(manager->GetBlueprint("Wheel_0", [&](Blueprint b) { calls += b ? 1 : 100; }), nullptr);
    store.Drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(CarResourceManagerTest, UnknownIdsAreLoggedAndNeverCallBack) {
    engine::LogCapture log;
    int calls = 0;
    EXPECT_EQ(manager->GetBlueprint("Nope", [&](Blueprint) { ++calls; }), nullptr);
    manager->Release("Nope");
    store.Drain();
    EXPECT_EQ(calls, 0);
    auto lines = log.Lines();
    // The request and the release each log the same line once, hence two.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Car resource with Id:(Nope) not found"), 2);
}

TEST_F(CarResourceManagerTest, FailedLoadCallsBackWithNothingAndTheNextRequestRetries) {
    engine::LogCapture log;
    int empties = 0;
    // Only an empty result is counted, so 1 means the failure was reported to the callback once.
    manager->GetBlueprint("Broken", [&](Blueprint b) { empties += !b; });
    store.Drain();
    EXPECT_EQ(empties, 1);
    manager->GetBlueprint("Broken", nullptr);
    EXPECT_EQ(store.Pending(), 1u) << "a finished empty load counts as done";
    store.Drain();
}

TEST_F(CarResourceManagerTest, DestroyingTheManagerReleasesEveryLoadedEntryIncludingWheels) {
    // Weak pointers keep the test from owning the models, so they expire as soon as the manager
    // lets go.
    std::weak_ptr<const engine::ModelAsset> car = Loaded("CarA"), wheel = Loaded("Wheel_0");
    EXPECT_EQ(CarResourceManager::Instance(), manager);
    // Immediate destruction lets the checks follow without running a frame. Afterwards owner and
    // manager dangle and must not be dereferenced.
    scene.DestroyImmediate(owner);
    EXPECT_TRUE(car.expired());
    EXPECT_TRUE(wheel.expired());
    EXPECT_EQ(CarResourceManager::Instance(), nullptr);
}

}  // namespace
}  // namespace baton
