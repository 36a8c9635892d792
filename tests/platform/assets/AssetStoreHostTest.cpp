#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/assets/AssetStoreHost.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

// Loads as a game component would, from Update, and records when and where the
// completion arrives.
class Loader : public Component {
public:
    std::int64_t startFrame = -1, doneFrame = -1;
    std::thread::id doneThread;
    void Update() override {
        if (startFrame >= 0) return;
        startFrame = Time::FrameCount();
        AssetStore::Main()->LoadAsync("m.gltf").OnCompleted([this](const AssetResult&) {
            doneFrame = Time::FrameCount();
            doneThread = std::this_thread::get_id();
        });
    }
};

TEST(AssetStoreHost, CompletionsArriveOnTheMainThreadInALaterFrame) {
    TestWorld world;
    auto model = std::make_shared<ModelAsset>();
    model->nodes.emplace_back().name = "M";
    model->roots = {0};
    std::string error;
    ASSERT_TRUE(WriteGltf(*model, world.DataPath() / "m.gltf", error));
    GameObject* host = world.Scene().CreateObject("Assets");
    host->AddComponent<AssetStoreHost>(world.DataPath());
    EXPECT_NE(AssetStore::Main(), nullptr);
    auto* loader = host->AddComponent<Loader>();
    // The virtual clock outruns the worker thread: give it a moment of real time per frame.
    auto loaded = [&] {
        if (loader->doneFrame >= 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    };
    ASSERT_TRUE(world.RunUntil(loaded, 60.0));
    EXPECT_GT(loader->doneFrame, loader->startFrame);
    EXPECT_EQ(loader->doneThread, std::this_thread::get_id());
    world.Scene().DestroyImmediate(host);
    EXPECT_EQ(AssetStore::Main(), nullptr) << "the store leaves with its scene";
}

}  // namespace
}  // namespace engine::test
