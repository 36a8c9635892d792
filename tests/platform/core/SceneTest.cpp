#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using test::TestWorld;

class Marker : public Component {
public:
    int id = 0;
};

class Other : public Component {};

// Counts its callbacks in counters that live outside the component.
class Probe : public Component {
public:
    explicit Probe(int& destroyed) : destroyed(destroyed) {}
    void OnDestroy() override { ++destroyed; }
    int& destroyed;
};

TEST(Scene, LookupsByTypeAndHandlesAfterDestruction) {
    TestWorld world;
    Scene& scene = world.Scene();
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", a);
    GameObject* hidden = scene.CreateObject("hidden");
    a->AddComponent<Marker>()->id = 1;
    b->AddComponent<Marker>()->id = 2;
    b->AddComponent<Other>();
    hidden->AddComponent<Marker>()->id = 3;
    hidden->SetActive(false);

    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(scene.FindObjectOfType<Other>(), b->GetComponent<Other>());
    EXPECT_EQ(a->GetComponentInChildren<Other>(), b->GetComponent<Other>());
    EXPECT_EQ(b->GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);

    Handle<Marker> marker = b->GetComponent<Marker>();
    Handle<Component> asBase = marker;
    Handle<GameObject> object = b->Handle();
    scene.Destroy(marker.Get());
    EXPECT_TRUE(marker);  // deferred to the end of the frame
    world.RunFrames(1);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(object);
    EXPECT_EQ(b->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(marker, nullptr);

    scene.DestroyImmediate(a);
    EXPECT_FALSE(object);  // the child went with its parent
    EXPECT_EQ(scene.Find("b"), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

// Writes "<object> update" on every Update and "<object> routine" on every frame of Beat.
class Diary : public Component {
public:
    explicit Diary(std::vector<std::string>& lines) : lines(lines) {}
    void Update() override { lines.push_back(GetGameObject().Name() + " update"); }
    std::vector<std::string>& lines;
};

class Pulse : public Component {
public:
    explicit Pulse(std::vector<std::string>& lines) : lines(lines) {}
    Routine Beat() {
        for (;;) {
            co_await NextFrame();
            lines.push_back(GetGameObject().Name() + " routine");
        }
    }
    std::vector<std::string>& lines;
};

// A frame visits only objects with callbacks or routines; those that gained them late, and
// those that went to another scene and came back, still run once each in creation order.
TEST(Scene, CallbacksAndRoutinesRunOnceAFrameInCreationOrder) {
    TestWorld world;
    Scene& scene = world.Scene();
    Scene& other = world.Scenes().CreateScene("Other");
    std::vector<std::string> lines;
    GameObject* a = scene.CreateObject("a");
    for (int i = 0; i < 50; ++i) scene.CreateObject("scenery");
    GameObject* b = scene.CreateObject("b");
    GameObject* c = scene.CreateObject("c");
    b->AddComponent<Diary>(lines);
    auto* pulseC = c->AddComponent<Pulse>(lines);
    pulseC->StartRoutine(pulseC->Beat());
    a->AddComponent<Diary>(lines);  // joins after b and c, runs before them
    auto* pulseA = a->AddComponent<Pulse>(lines);
    pulseA->StartRoutine(pulseA->Beat());
    other.Adopt(*b);
    scene.Adopt(*b);  // back, now the newest object of its scene
    world.RunFrames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a update", "b update", "a routine", "c routine"}));

    lines.clear();
    other.Adopt(*a);
    scene.DestroyImmediate(c);
    world.RunFrames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"b update", "a update", "a routine"}));
}

// Writes "<object> fixed" on every FixedUpdate and "<object> late" on every LateUpdate.
class Steps : public Component {
public:
    explicit Steps(std::vector<std::string>& lines) : lines(lines) {}
    void FixedUpdate() override { lines.push_back(GetGameObject().Name() + " fixed"); }
    void LateUpdate() override { lines.push_back(GetGameObject().Name() + " late"); }
    std::vector<std::string>& lines;
};
// Overrides nothing itself: the callbacks it inherits from Steps still run.
class InheritedSteps : public Steps {
public:
    using Steps::Steps;
};

// A phase runs the callback of each component whose type overrides it, inherited or not, and
// only that one, whatever the other components of the same object take part in; its objects run
// in creation order, whichever took part in it first.
TEST(Scene, EachPhaseRunsTheComponentsThatOverrideItsCallback) {
    TestWorld world;
    Scene& scene = world.Scene();
    std::vector<std::string> lines;
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Diary>(lines);
    a->AddComponent<Pulse>(lines);
    scene.CreateObject("b")->AddComponent<Steps>(lines);
    a->AddComponent<InheritedSteps>(lines);
    world.RunFrames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a fixed", "b fixed", "a update", "a late", "b late"}));
}

// Writes "<tag> fixed" on every FixedUpdate, after running its `once` the first time.
class Tagged : public Component {
public:
    Tagged(std::vector<std::string>& lines, std::string tag) : lines(lines), tag(std::move(tag)) {}
    void FixedUpdate() override {
        if (once) std::exchange(once, nullptr)();
        lines.push_back(tag + " fixed");
    }
    std::vector<std::string>& lines;
    std::string tag;
    std::function<void()> once;
};

// An object's components run in the order they were attached, with no trace of those destroyed
// (before a frame or during it), and one attached during a phase runs from the next frame on.
TEST(Scene, APhaseRunsAnObjectsComponentsInAttachOrderAsTheyComeAndGo) {
    TestWorld world;
    Scene& scene = world.Scene();
    std::vector<std::string> lines;
    GameObject* o = scene.CreateObject("o");
    auto* first = o->AddComponent<Tagged>(lines, "1");
    o->AddComponent<Diary>(lines);
    auto* second = o->AddComponent<Tagged>(lines, "2");
    auto* third = o->AddComponent<Tagged>(lines, "3");
    world.RunFrames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 fixed", "2 fixed", "3 fixed", "o update"}));

    lines.clear();
    scene.DestroyImmediate(second);
    o->AddComponent<Tagged>(lines, "4");
    first->once = [&] {
        o->AddComponent<Tagged>(lines, "5");
        scene.DestroyImmediate(third);
    };
    world.RunFrames(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 fixed", "4 fixed", "o update", "1 fixed", "4 fixed", "5 fixed",
                                               "o update"}));
}

struct Worlds {
    int destroyed = 0;
    TestWorld world;
    SceneManager& scenes = world.Scenes();

    Worlds() {
        scenes.RegisterScene("Menu", [this](Scene& s) { s.CreateObject("menuRoot")->AddComponent<Probe>(destroyed); });
        scenes.RegisterScene("Track",
                             [this](Scene& s) { s.CreateObject("trackRoot")->AddComponent<Probe>(destroyed); });
    }
};

TEST(SceneManager, LoadSceneReplacesAllButThePersistentObjects) {
    Worlds w;
    ASSERT_TRUE(w.scenes.LoadScene("Menu"));
    GameObject* keeper = w.scenes.ActiveScene()->CreateObject("keeper");
    GameObject* keeperChild = w.scenes.ActiveScene()->CreateObject("child", keeper);
    w.scenes.DontDestroyOnLoad(keeperChild);  // takes the whole hierarchy from its root
    Handle<GameObject> keeperHandle = keeper->Handle();

    // Parenting under a persistent object moves a menu object along with it.
    GameObject* adopted = w.scenes.ActiveScene()->Find("menuRoot");
    adopted->GetTransform().SetParent(&keeperChild->GetTransform());
    EXPECT_EQ(adopted->GetScene(), keeper->GetScene());

    ASSERT_TRUE(w.scenes.LoadScene("Track"));
    EXPECT_EQ(w.destroyed, 0);  // the menu's probe went with the persistent hierarchy
    EXPECT_EQ(w.scenes.Find("keeper/child/menuRoot"), adopted);
    EXPECT_EQ(w.scenes.FindObjectsOfType<Probe>().size(), 2u);  // the track's and the adopted one
    EXPECT_EQ(w.scenes.ActiveScene()->Name(), "Track");
    EXPECT_EQ(w.scenes.GetScene("Menu"), nullptr);
    EXPECT_EQ(w.scenes.GetScene("Test"), nullptr);
    EXPECT_TRUE(keeperHandle);
    EXPECT_EQ(keeper->GetScene()->Name(), SceneManager::kPersistentSceneName);
    EXPECT_EQ(keeperChild->GetScene(), keeper->GetScene());

    LogCapture log;
    EXPECT_FALSE(w.scenes.LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains(log::Level::Error, "Scene 'Nowhere' is not registered"));
    EXPECT_EQ(w.scenes.ActiveScene()->Name(), "Track");
}

class LoadsInUpdate : public Component {
public:
    void Update() override {
        SceneManager::Current()->LoadScene("Track");
        ++updates;  // the scene this component lives in must survive until the frame ends
    }
    int updates = 0;
};

TEST(SceneManager, LoadSceneAskedInsideAFrameHappensAtItsEnd) {
    Worlds w;
    w.world.Scene().CreateObject("loader")->AddComponent<LoadsInUpdate>();
    w.world.RunFrames(1);
    EXPECT_EQ(w.scenes.ActiveScene()->Name(), "Track");
    EXPECT_EQ(w.scenes.GetScene("Test"), nullptr);
}

TEST(SceneManager, AsyncLoadProgressesToNinetyPercentAndWaitsForActivation) {
    Worlds w;
    auto operation = w.scenes.LoadSceneAsync("Menu", true);
    operation->SetAllowSceneActivation(false);
    int completions = 0;
    auto token = operation->Completed.Subscribe([&](SceneLoadOperation& op) {
        ++completions;
        EXPECT_TRUE(op.IsDone());
        EXPECT_NE(w.scenes.GetScene("Menu"), nullptr);
    });

    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        w.world.RunFrames(1);
        progress.push_back(operation->Progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(w.scenes.GetScene("Menu"), nullptr);

    operation->SetAllowSceneActivation(true);
    w.world.RunFrames(1);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(w.scenes.GetScene("Test"), nullptr);  // additive: the first scene stays
    EXPECT_EQ(w.scenes.ActiveScene()->Name(), "Test");

    auto unload = w.scenes.UnloadSceneAsync("Test");
    w.world.RunFrames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(w.scenes.ActiveScene()->Name(), "Menu");

    LogCapture log;
    auto missing = w.scenes.LoadSceneAsync("Nowhere");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    EXPECT_TRUE(log.Contains(log::Level::Error, "Scene 'Nowhere' is not registered"));
}

}  // namespace
}  // namespace engine
