#include "Recorder.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

using test::Recorder;
using test::TestWorld;
using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

TEST(Lifecycle, CallbacksRunInOrderAndStartOnlyOnce) {
    Journal journal;  // outlives the world: components write to it until they are destroyed
    TestWorld world;
    GameObject* object = world.Scene().CreateObject("car");
    auto* recorder = object->AddComponent<Recorder>(journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));  // at once on an active object

    journal.clear();
    world.RunFrames(1);  // one 1/60 s frame holds exactly one fixed step
    EXPECT_THAT(journal, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));

    journal.clear();
    recorder->SetEnabled(false);
    world.RunFrames(1);
    recorder->SetEnabled(true);
    world.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"));

    journal.clear();
    world.Scene().DestroyImmediate(object);
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST(Lifecycle, InactiveObjectsWakeWhenTheirHierarchyActivates) {
    Journal journal;  // outlives the world: components write to it until they are destroyed
    TestWorld world;
    GameObject* parent = world.Scene().CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = world.Scene().CreateObject("child", parent);
    child->AddComponent<Recorder>(journal, "c");
    world.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
    parent->SetActive(false);
    EXPECT_THAT(journal.back(), "c.OnDisable");

    // Destroying an object that never woke runs no callbacks at all.
    Journal sleeper;
    GameObject* asleep = world.Scene().CreateObject("asleep", parent);
    asleep->AddComponent<Recorder>(sleeper, "s");
    world.Scene().DestroyImmediate(asleep);
    EXPECT_TRUE(sleeper.empty());
}

// Runs a test-supplied function in Update.
class OnUpdate : public Component {
public:
    explicit OnUpdate(std::function<void(OnUpdate&)> action) : action(std::move(action)) {}
    void Update() override { action(*this); }
    std::function<void(OnUpdate&)> action;
};

TEST(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Journal journal;  // outlives the world: components write to it until they are destroyed
    TestWorld world;
    GameObject* object = world.Scene().CreateObject("spawner");
    object->AddComponent<OnUpdate>([&](OnUpdate& self) {
        if (journal.empty()) {
            self.GetGameObject().AddComponent<Recorder>(journal, "n");
        }
    });
    world.RunFrames(2);
    // No LateUpdate in the frame it was added: it has not started yet.
    EXPECT_THAT(journal, ElementsAre("n.Awake", "n.OnEnable", "n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"));
}

TEST(Lifecycle, DestroyDuringIterationIsSafeAndDeferredUntilTheFrameEnds) {
    Journal journal;  // outlives the world: components write to it until they are destroyed
    TestWorld world;
    Scene& scene = world.Scene();
    GameObject* self = scene.CreateObject("self");  // updates first
    GameObject* victim = scene.CreateObject("victim");
    GameObject* later = scene.CreateObject("later");
    GameObject* child = scene.CreateObject("child", victim);
    victim->AddComponent<Recorder>(journal, "victim");
    child->AddComponent<Recorder>(journal, "child");
    later->AddComponent<Recorder>(journal, "later");
    Handle<GameObject> victimHandle = victim->Handle();
    Handle<GameObject> childHandle = child->Handle();
    Handle<GameObject> laterHandle = later->Handle();
    world.RunFrames(1);
    journal.clear();

    bool handleSeenDuringFrame = false;
    self->AddComponent<OnUpdate>([&](OnUpdate& me) {
        scene.Destroy(victim);                        // deferred: still there for the rest of the frame
        scene.DestroyImmediate(later);                // gone now, even though it is later in the update order
        scene.DestroyImmediate(&me.GetGameObject());  // a component destroying its own object
        handleSeenDuringFrame = static_cast<bool>(victimHandle);
    });
    world.RunFrames(1);

    EXPECT_TRUE(handleSeenDuringFrame);
    EXPECT_FALSE(victimHandle);
    EXPECT_FALSE(childHandle);  // children go with their parent
    EXPECT_FALSE(laterHandle);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // "later" never updates after its immediate destruction; the victim finishes its frame first.
    EXPECT_THAT(journal, ::testing::Contains("victim.LateUpdate"));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("later.Update")));
    EXPECT_THAT(journal, ::testing::Contains("child.OnDestroy"));
    world.RunFrames(2);  // nothing left to touch freed memory
}

class Thrower : public Component {
public:
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
    int updates = 0;
};

TEST(Lifecycle, ExceptionInACallbackIsLoggedAndEndsOnlyThatCallback) {
    Journal journal;
    TestWorld world;
    LogCapture log;
    GameObject* object = world.Scene().CreateObject("faulty");
    auto* thrower = object->AddComponent<Thrower>();
    object->AddComponent<Recorder>(journal, "next");
    world.RunFrames(2);
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "next.Update"), 2);
    EXPECT_TRUE(log.Contains(log::Level::Error, "Update of faulty failed: boom"));
}

}  // namespace
}  // namespace engine
