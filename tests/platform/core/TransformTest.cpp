/*
 * Exercises transforms in a hierarchy: local and world poses, reparenting, lookup by path,
 * activation, Euler conversion, notices to watchers and the world matrix a transform keeps. The
 * tests hold plain references to transforms made through a TestWorld's scene, which works because
 * no object is destroyed while a test still uses it. Poses worked out by hand are compared within
 * a tolerance through ExpectNear. The last two tests instead apply a series of changes to one
 * hierarchy and check after each of them, so later steps build on the state earlier ones left.
 */
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::TestWorld;

constexpr float kTolerance = 1e-4f;  // float round-off through a few matrix products

// Compares each component by its absolute difference. A failure is reported at the line in this
// helper, so the message prints both vectors to help tell which check it was.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, kTolerance)))
        << actual.x << "," << actual.y << "," << actual.z << " vs " << expected.x << "," << expected.y << ","
        << expected.z;
}

TEST(Transform, WorldPoseFollowsTheParentChain) {
    TestWorld world;
    Transform& parent = world.Scene().CreateObject("parent")->GetTransform();
    Transform& child = world.Scene().CreateObject("child", &parent.GetGameObject())->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});  // +z turns to +x
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by the
    // parent's (10, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    child.SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0). The turn about y leaves it alone and the
    // parent's scale of 2 halves it.
    ExpectNear(child.LocalPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    TestWorld world;
    Transform& a = world.Scene().CreateObject("a")->GetTransform();
    Transform& b = world.Scene().CreateObject("b")->GetTransform();
    Transform& item = world.Scene().CreateObject("item")->GetTransform();
    a.SetPosition({5, 0, 0});
    item.SetPosition({1, 1, 1});

    // By default the world position is kept, so the local one becomes (1, 1, 1) - (5, 0, 0) = (-4,
    // 1, 1).
    ASSERT_TRUE(item.SetParent(&a));
    ExpectNear(item.Position(), {1, 1, 1});
    ExpectNear(item.LocalPosition(), {-4, 1, 1});

    // Passing false keeps the local pose instead, and the item may move in the world. It also has
    // to leave the child list of its former parent.
    ASSERT_TRUE(item.SetParent(&b, false));
    ExpectNear(item.LocalPosition(), {-4, 1, 1});
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(b.GetChild(0), &item);

    LogCapture log;
    EXPECT_FALSE(b.SetParent(&item));  // would make a cycle
    EXPECT_FALSE(item.SetParent(&item));
    EXPECT_TRUE(log.Contains(log::Level::Error, "Cannot parent"));
    EXPECT_EQ(b.Parent(), nullptr);
}

TEST(Transform, FindByPathAndDeactivationReachesChildren) {
    TestWorld world;
    Scene& scene = world.Scene();
    GameObject* car = scene.CreateObject("car");
    GameObject* body = scene.CreateObject("body", car);
    GameObject* wheels = scene.CreateObject("wheels", body);
    GameObject* front = scene.CreateObject("front", wheels);
    scene.CreateObject("front", body);  // same name, other branch

    // A path searched from a transform starts at its children, while the scene's path below names
    // the root too. The second "front" under the body must not be mistaken for this one.
    EXPECT_EQ(car->GetTransform().Find("body/wheels/front"), &front->GetTransform());
    EXPECT_EQ(car->GetTransform().Find("body/missing"), nullptr);
    EXPECT_EQ(car->GetTransform().Find(""), nullptr);
    EXPECT_EQ(scene.Find("car/body/wheels/front"), front);
    // A bare name also finds an object deep in the hierarchy, not just a root.
    EXPECT_EQ(scene.Find("wheels"), wheels);

    car->SetActive(false);
    EXPECT_FALSE(front->ActiveInHierarchy());
    EXPECT_TRUE(front->ActiveSelf());
    front->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(front->ActiveInHierarchy());  // leaving the inactive parent wakes it
}

TEST(Transform, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {89, 0, 0}, {0, 270, 0}, {10, 180, 5}};
    for (const auto& degrees : cases) {
        const glm::quat q = Transform::FromEuler(degrees);
        const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        // The angles themselves may come back different, since several triples describe one
        // rotation. The quaternions q and -q are the same rotation too, hence the absolute value
        // of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, kTolerance) << degrees.x << "," << degrees.y << "," << degrees.z;
    }
    // Z, then X, then Y: roll first, then pitch, then yaw.
    const glm::quat yawOnly = Transform::FromEuler({0, 90, 0});
    ExpectNear(yawOnly * glm::vec3(0, 0, 1), {1, 0, 0});
    // A positive pitch tips the forward axis down, from +z to -y.
    ExpectNear(Transform::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

struct CountingWatcher : TransformWatcher {
    int told = 0;
    void OnWorldPoseChanged() override { ++told; }
};

// A watcher hears of every change that can move its transform in the world (its own pose, an
// ancestor's, its place in the hierarchy) and of nothing else: a static collider that hears
// nothing keeps its physics pose without looking at the transform again.
TEST(Transform, WatchersHearOfEveryChangeOfTheirWorldPoseAndOfNoOther) {
    TestWorld world;
    Scene& scene = world.Scene();
    Transform& root = scene.CreateObject("root")->GetTransform();
    Transform& arm = scene.CreateObject("arm", &root.GetGameObject())->GetTransform();
    Transform& hand = scene.CreateObject("hand", &arm.GetGameObject())->GetTransform();
    Transform& sibling = scene.CreateObject("sibling", &root.GetGameObject())->GetTransform();
    Transform& holder = scene.CreateObject("holder")->GetTransform();
    CountingWatcher watcher, second;
    hand.Watch(watcher);
    hand.Watch(second);

    // One step of the sequence: a label for failure messages, the change itself, and whether the
    // watchers on the hand should hear of it.
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool heard;
    };
    // The transform is captured by reference and must outlive the function; the target is copied,
    // because the parameter is gone by the time the function runs.
    auto move = [](Transform& t, glm::vec3 to) { return std::function<void()>([&t, to] { t.SetPosition(to); }); };
    // The order matters. Once the arm hangs under the holder, the holder's moves are heard and the
    // old root's no longer are, the reverse of what held before.
    const std::vector<Change> changes = {
        {"root moves", move(root, {1, 0, 0}), true},
        {"arm turns", [&] { arm.SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }, true},
        {"hand scales",
         [&] {
             hand.SetLocalScale({2, 2, 2});
         },
         true},
        {"a sibling of the arm moves", move(sibling, {0, 5, 0}), false},
        {"an unrelated object moves", move(holder, {0, 0, 9}), false},
        {"the arm goes under the holder", [&] { arm.SetParent(&holder, false); }, true},
        {"the holder moves", move(holder, {0, 0, 3}), true},
        {"the old root moves", move(root, {4, 0, 0}), false},
        {"the sibling goes under the hand", [&] { sibling.SetParent(&hand); }, false},
    };
    for (const Change& change : changes) {
        const int before = watcher.told;
        change.apply();
        // Only whether the count grew is checked, so a change may tell a watcher more than once.
        // Both watchers must still end up with equal counts.
        EXPECT_EQ(watcher.told > before, change.heard) << change.what;
        EXPECT_EQ(second.told, watcher.told) << change.what;
    }
    hand.Unwatch(watcher);
    holder.SetPosition({0, 0, 0});
    // The holder is still an ancestor of the hand, so the remaining watcher hears this move once
    // while the removed one keeps its old count.
    EXPECT_EQ(second.told, watcher.told + 1);
    hand.Unwatch(second);
    arm.SetParent(&root);  // no watcher is left anywhere: nothing is told, nothing breaks
    holder.SetPosition({1, 1, 1});
    EXPECT_EQ(second.told, watcher.told + 1);
}

// The world matrix a transform keeps must be the one its parent chain gives now, to the bit,
// whatever changed since it was last read: its own pose, an ancestor's, or the hierarchy.
TEST(Transform, AKeptWorldMatrixIsAlwaysTheOneItsParentChainGives) {
    TestWorld world;
    std::vector<Transform*> all;
    for (int i = 0; i < 8; ++i) {
        // Builds a binary tree: 1 and 2 under 0, 3 and 4 under 1, and so on down to 7 under 3.
        GameObject* parent = i == 0 ? nullptr : &all[static_cast<std::size_t>((i - 1) / 2)]->GetGameObject();
        all.push_back(&world.Scene().CreateObject("t" + std::to_string(i), parent)->GetTransform());
    }
    // The fixed seed repeats the same sequence of numbers, so a failing step can be reproduced.
    std::mt19937 random(7);
    auto pick = [&] { return all[random() % all.size()]; };
    // Gives -10.0 to 9.9 in steps of 0.1. Times 9, as used for angles, that is -90 to 89.1
    // degrees.
    auto number = [&] { return static_cast<float>(random() % 200) / 10.0f - 10.0f; };
    for (int step = 0; step < 400; ++step) {
        Transform& t = *pick();
        switch (random() % 6) {
            case 0:
                t.SetLocalPosition({number(), number(), number()});
                break;
            case 1:
                t.SetEulerAngles({number() * 9, number() * 9, number() * 9});
                break;
            case 2:
                // Keeps x and z between 0.5 and about 1.5, so no scale is zero or negative and a
                // world position can always be turned back into a local one.
                t.SetLocalScale({1 + number() / 20, 1, 1 + number() / 20});
                break;
            case 3:
                // The pick may be the transform itself or one of its descendants. Such a call is
                // refused and leaves the tree as it was, so the result is not checked.
                t.SetParent(random() % 4 == 0 ? nullptr : pick(), random() % 2 == 0);
                break;
            case 4:
                t.SetPositionAndRotation({number(), number(), number()},
                                         Transform::FromEuler({number() * 9, number() * 9, number() * 9}));
                break;
            default:
                t.SetPosition({number(), number(), number()});
                break;
        }
        // Reading just three random transforms leaves others unread through several changes, so a
        // kept matrix may have more than one change to catch up with.
        for (int read = 0; read < 3; ++read) {
            const Transform& r = *pick();
            // Products taken root first, as the transform takes them: the same floats, not merely near.
            glm::mat4 chain(1.0f);
            std::vector<const Transform*> up;
            // Collected from the transform up to its root, hence the reversed walk below.
            for (const Transform* at = &r; at != nullptr; at = at->Parent()) up.push_back(at);
            for (auto it = up.rbegin(); it != up.rend(); ++it) {
                const Transform& at = **it;
                // Each level is multiplied out as translation, rotation, scale before it joins the
                // chain. Float products depend on their grouping, so moving the parentheses could
                // break the exact comparison.
                chain = chain * (glm::translate(glm::mat4(1.0f), at.LocalPosition()) *
                                 glm::mat4_cast(at.LocalRotation()) * glm::scale(glm::mat4(1.0f), at.LocalScale()));
            }
            ASSERT_EQ(r.LocalToWorldMatrix(), chain) << "step " << step;
            // The fourth column of a GLM matrix holds the translation, which is the world
            // position.
            ExpectNear(r.Position(), glm::vec3(chain[3]));
        }
    }
}

}  // namespace
}  // namespace engine
