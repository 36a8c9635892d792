/*
 * Writes a small glTF model into a temporary folder and takes it through AssetStore from request
 * to release. A load is asked for by a key relative to that folder and stays pending until Drain
 * or Pump runs; its callbacks then get a variant holding the model, or std::monostate when the
 * load failed. The fixture builds a fresh folder and store for each test. Model() is read for its
 * contents after Drain, because a pending load gives null.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/AssetStore.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TempDir.h"

namespace engine::test {
namespace {

// A two-node model: "Car" with a painted triangle mesh and an empty child "Holder".
std::shared_ptr<ModelAsset> SmallModel() {
    auto m = std::make_shared<ModelAsset>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {Vertex{{0, 0, 0}}, Vertex{{1, 0, 0}}, Vertex{{0, 2, 0}}};
    mesh->indices = {0, 1, 2};
    mesh->Finish();
    m->meshes.push_back(mesh);
    auto glass = std::make_shared<Material>("Glass", ShadingModel::Lit, glm::vec4(0, 0, 1, 0.5f));
    glass->SetBlend(BlendMode::Transparent);
    // The outer list runs parallel to `meshes`: entry 0 holds the materials of mesh 0, so both
    // must be pushed in the same order.
    m->meshMaterials.push_back({std::make_shared<Material>("Paint", ShadingModel::CarPaint, glm::vec4(1, 0, 0, 1))});
    // Nodes refer to each other and to meshes by index. "Car" uses mesh 0 and has node 1 as its
    // child; "Holder" has -1, meaning no mesh. The rotation {1, 0, 0, 0} is the identity with w
    // first.
    m->nodes = {ModelNode{"Car", {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0, {1}},
                ModelNode{"Holder", {0.5f, 0.3f, 1.2f}, {1, 0, 0, 0}, {1, 1, 1}, -1, {}}};
    m->roots = {0};
    return m;
}

class AssetStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteGltf(*SmallModel(), dir.Path() / "cars" / "car.gltf", error)) << error;
    }
    // `dir` must stay declared before `store`: members are built in this order, and the store's
    // initialiser reads the folder's path.
    TempDir dir;
    AssetStore store{dir.Path()};
};

TEST_F(AssetStoreTest, LoadCompletesInALaterPumpWithTheModelForEverySubscriber) {
    LoadHandle h = store.LoadAsync("cars/car.gltf");
    std::vector<int> order;
    std::shared_ptr<const ModelAsset> seen;
    h.OnCompleted([&](const AssetResult& r) {
        order.push_back(1);
        seen = std::get<std::shared_ptr<const ModelAsset>>(r);
    });
    h.OnCompleted([&](const AssetResult&) { order.push_back(2); });
    EXPECT_TRUE(h.IsValid());
    EXPECT_FALSE(h.IsDone());
    EXPECT_EQ(h.Model(), nullptr);
    store.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ASSERT_TRUE(seen);
    EXPECT_EQ(h.Model(), seen);
    ASSERT_EQ(seen->nodes.size(), 2u);
    EXPECT_EQ(seen->nodes[1].name, "Holder");
    EXPECT_FLOAT_EQ(seen->nodes[1].translation.z, 1.2f);
    EXPECT_EQ(seen->meshMaterials[0][0]->Shading(), ShadingModel::CarPaint);
    // Extents are half sizes: the triangle spans y from 0 to 2, which gives 1.
    EXPECT_FLOAT_EQ(seen->meshes[0]->LocalBounds().extents.y, 1.0f);
}

TEST_F(AssetStoreTest, SubscribingToAFinishedLoadRunsAtTheNextPumpNotInsideTheCall) {
    LoadHandle h = store.LoadAsync("cars/car.gltf");
    store.Drain();
    int calls = 0;
    h.OnCompleted([&](const AssetResult&) { ++calls; });
    EXPECT_EQ(calls, 0);
    store.Pump();
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetStoreTest, FailedLoadsCompleteWithNothingAndSayWhy) {
    std::ofstream(dir.Path() / "broken.gltf") << "{ not json";
    struct Case {
        const char* key;
        const char* logged;
    };
    for (Case c : {Case{"missing.gltf", "missing.gltf"}, Case{"broken.gltf", "broken.gltf"},
                   Case{"../outside.gltf", "outside the content folder"}, Case{"notes.txt", "unknown asset kind"}}) {
        // A new capture for each case, so a message logged by an earlier key cannot satisfy a
        // later check.
        LogCapture log;
        LoadHandle h = store.LoadAsync(c.key);
        bool called = false, empty = false;
        h.OnCompleted([&](const AssetResult& r) {
            called = true;
            empty = std::holds_alternative<std::monostate>(r);
        });
        store.Drain();
        EXPECT_TRUE(called) << c.key;
        EXPECT_TRUE(empty) << c.key;
        EXPECT_TRUE(h.IsDone()) << c.key;
        EXPECT_TRUE(log.Contains(c.logged)) << c.key;
    }
}

TEST_F(AssetStoreTest, ReleaseDropsTheResultAndInvalidatesTheHandle) {
    LoadHandle h = store.LoadAsync("cars/car.gltf");
    LoadHandle copy = h;
    store.Drain();
    // Held weakly, since a shared_ptr kept here would keep the model alive and the expiry check
    // below would fail.
    std::weak_ptr<const ModelAsset> weak = h.Model();
    store.Release(h);
    EXPECT_FALSE(h.IsValid());
    // A released handle still counts as done, though it is no longer valid and has no model.
    EXPECT_TRUE(h.IsDone());
    EXPECT_FALSE(copy.IsValid()) << "every holder of the load sees the release";
    EXPECT_EQ(copy.Model(), nullptr);
    EXPECT_TRUE(weak.expired()) << "the template is unloaded";
}

TEST_F(AssetStoreTest, InstantiateCopiesTheHierarchyWithSharedMeshes) {
    LoadHandle h = store.LoadAsync("cars/car.gltf");
    store.Drain();
    Scene scene("s");
    GameObject* a = h.Model()->Instantiate(scene, nullptr);
    GameObject* b = h.Model()->Instantiate(scene, nullptr);
    EXPECT_EQ(a->Name(), "Car");
    Transform* holder = a->GetTransform().Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_FLOAT_EQ(holder->LocalPosition().x, 0.5f);
    // Compares pointers: both cars must draw the very same Mesh object, not equal copies.
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->GetMesh(), b->GetComponent<MeshRenderer>()->GetMesh());
    EXPECT_EQ(holder->GetGameObject().GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace engine::test
