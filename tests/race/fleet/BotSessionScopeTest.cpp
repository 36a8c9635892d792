// Several bot worlds in one process: whatever a world's objects do in a frame (fixed steps,
// frames, routines, late frames, physics contacts), the race session they find is their own
// world's, also after a world has gone and been built again beside the others.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "race/fleet/BotSessionScope.h"
#include "race/session/StandardNetGame.h"
#include "tests/support/TestWorld.h"

namespace baton {
namespace {

/// Counts the moments its object found another world's session current.
struct SessionProbe : engine::Component {
    const IRaceSession* own = nullptr;
    int checks = 0;
    int contacts = 0;
    int foreign = 0;

    void Start() override { StartRoutine(EveryFrame()); }
    void FixedUpdate() override { Check(); }
    void Update() override { Check(); }
    void LateUpdate() override { Check(); }
    void OnCollisionEnter(const engine::Collision&) override {
        ++contacts;
        Check();
    }
    void Check() {
        ++checks;
        foreign += IRaceSession::current != own;
    }
    engine::Routine EveryFrame() {
        for (;;) {
            Check();
            co_await engine::NextFrame();
        }
    }
};

/// A bot world as the fleet builds one: the scope first, a session (never started: only its
/// identity matters here), and balls that land on the ground one after another, each landing a
/// contact inside the scene's physics step.
std::vector<SessionProbe*> BuildWorld(engine::Scene& scene) {
    auto* scope = scene.CreateObject("BotSessionScope")->AddComponent<BotSessionScope>();
    engine::GameObject* sessionHolder = scene.CreateObject("Session");
    sessionHolder->SetActive(false);
    auto* session = sessionHolder->AddComponent<StandardNetGame>();
    scope->session = session;
    engine::GameObject* ground = scene.CreateObject("Ground");
    ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100, 1, 100));
    std::vector<SessionProbe*> probes;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* ball = scene.CreateObject("Ball");
        ball->GetTransform().SetPosition(glm::vec3(3.0f * i, 1.0f + 2.0f * i, 0));
        ball->AddComponent<engine::Rigidbody>();
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        probes.push_back(ball->AddComponent<SessionProbe>());
        probes.back()->own = session;
    }
    return probes;
}

void ExpectOwnSessionOnly(const std::vector<SessionProbe*>& probes, const std::string& world) {
    for (const SessionProbe* probe : probes) {
        EXPECT_GT(probe->checks, 100) << world;
        EXPECT_EQ(probe->contacts, 1) << world << ": the ball landed";
        EXPECT_EQ(probe->foreign, 0) << world << ": " << probe->foreign << " of " << probe->checks;
    }
}

TEST(BotSessionScopeTest, EveryWorldFindsItsOwnSessionInEveryPhaseAndContact) {
    engine::test::TestWorld game;
    std::vector<std::vector<SessionProbe*>> worlds;
    for (const char* name : {"Bot1", "Bot2", "Bot3"}) worlds.push_back(BuildWorld(game.Scenes().CreateScene(name)));
    game.RunFor(3.0);
    for (std::size_t i = 0; i < worlds.size(); ++i) ExpectOwnSessionOnly(worlds[i], "world " + std::to_string(i + 1));

    // The first bot's race ends and it races again while the others are still on: its new world
    // steps its physics after theirs.
    game.Scenes().UnloadScene("Bot1");
    game.RunFrames(1);
    const std::vector<SessionProbe*> again = BuildWorld(game.Scenes().CreateScene("Bot1"));
    for (SessionProbe* probe : worlds[1]) probe->checks = probe->foreign = 0;
    game.RunFor(3.0);
    ExpectOwnSessionOnly(again, "world 1 built again");
    for (const SessionProbe* probe : worlds[1]) EXPECT_EQ(probe->foreign, 0) << "world 2 beside it";
}

}  // namespace
}  // namespace baton
