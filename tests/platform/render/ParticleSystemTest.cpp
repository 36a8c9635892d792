/*
 * Steps particle systems by hand with Simulate, so burst, steady emission, ageing and the stop
 * action are checked at known simulated times without a frame loop. Settings are filled in before
 * Play, because a burst already exists when Play returns.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace engine::test {
namespace {

TEST(ParticleSystem, BurstRisesFadesAndDestroysItsObjectWhenDone) {
    Random::Seed(7);
    Scene scene("fx");
    GameObject* obj = scene.CreateObject("Puff");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->settings.burstCount = 10;
    ps->settings.lifetime = 1.0f;
    ps->stopAction = ParticleStopAction::Destroy;
    ps->Play();
    ASSERT_EQ(ps->Particles().size(), 10u);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->Particles().size(), 10u);
    for (const Particle& p : ps->Particles()) {
        EXPECT_GT(p.position.y, 0.0f);  // emitted upwards within the spread cone
        EXPECT_LT(p.color.a, ps->settings.startColor.a);
    }
    EXPECT_FALSE(obj->DestroyRequested());
    // 0.5 s + 0.6 s = 1.1 s, past the lifetime of 1 s, so the whole burst has died.
    ps->Simulate(0.6f);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(obj->DestroyRequested());
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateUntilTheDurationEnds) {
    Scene scene("fx");
    auto* ps = scene.CreateObject("Smoke")->AddComponent<ParticleSystem>();
    ps->settings.burstCount = 0;
    ps->settings.emissionRate = 10.0f;
    ps->settings.duration = 1.0f;
    // Longer than the 2 s simulated, so no particle dies and the final count equals the number
    // emitted.
    ps->settings.lifetime = 5.0f;
    ps->Play();
    for (int i = 0; i < 20; ++i) ps->Simulate(0.1f);  // 2 s: emission stopped after 1 s
    EXPECT_NEAR(static_cast<int>(ps->Particles().size()), 10, 1);
    EXPECT_TRUE(ps->IsAlive()) << "particles still living";
}

}  // namespace
}  // namespace engine::test
