/*
 * Drives the visual effect components of a vehicle in a simulated world: the material blink, the
 * distance-based colour shift, the post layer switch, the smoke puff and the explosion wreck. A
 * test builds its objects in the fixture's scene, adds the component, fills its public fields by
 * hand and then calls it or lets time run. Results are read back from renderers, layers and
 * particles, and objects expected to destroy themselves are watched through handles that turn
 * false once they are gone.
 */
#include <gtest/gtest.h>

#include "platform/assets/ModelAsset.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "tests/support/TestWorld.h"
#include "vehicles/effects/BlinkController.h"
#include "vehicles/effects/CarExplosionController.h"
#include "vehicles/effects/ScreenFX.h"
#include "vehicles/effects/SetMaterialColorShift.h"
#include "vehicles/effects/SmokePuffController.h"

namespace baton {
namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;

// Makes a new instance per call, so comparing pointers tells materials apart even when their names
// match.
std::shared_ptr<Material> Mat(const char* name) {
    return std::make_shared<Material>(name, engine::ShadingModel::Lit, glm::vec4(1));
}

// Puts the same material in two slots, so a test can tell whether an effect replaced the whole
// list or just the first entry.
MeshRenderer* Renderer(engine::Scene& scene, const char* name, GameObject* parent, std::shared_ptr<Material> m) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(engine::primitives::Box(glm::vec3(0.5f)));
    r->SetSharedMaterials({m, m});
    return r;
}

class EffectsTest : public ::testing::Test {
protected:
    engine::test::TestWorld world;
    // Refers into world, which must therefore stay declared above it.
    engine::Scene& scene = world.Scene();
};

TEST_F(EffectsTest, BlinkStartedDuringABlinkRestartsAndEndsOnTheRememberedMaterials) {
    GameObject* car = scene.CreateObject("Car");
    auto body = Mat("Paint");
    MeshRenderer* r = Renderer(scene, "Body", car, body);
    auto* blink = car->AddComponent<BlinkController>();
    blink->appearMaterialBlueprint = Mat("Appear");
    blink->Init();
    ASSERT_NE(blink->appearMaterial, blink->appearMaterialBlueprint) << "its own copy";
    blink->StartBlink(1.0f);
    EXPECT_EQ(r->SharedMaterials(), (std::vector{blink->appearMaterial, blink->appearMaterial}));
    world.RunFor(0.8);
    // At this moment the renderer wears the appear material. Remembering the current materials
    // again here would make the blink end on that instead of the paint. The new end is 0.8 + 1.0 =
    // 1.8 s.
    blink->StartBlink(1.0f);
    world.RunFor(0.5);  // 1.3 s after the first start: the restarted timer still runs
    EXPECT_EQ(r->SharedMaterials()[0], blink->appearMaterial);
    // Brings the total to 2.0 s, past the restarted end at 1.8 s.
    world.RunFor(0.7);
    EXPECT_EQ(r->SharedMaterials(), (std::vector{body, body}));
}

TEST_F(EffectsTest, ColorShiftFollowsDistanceOnEveryRendererAndKeepsThePaint) {
    GameObject* rock = scene.CreateObject("Rock");
    // A 3-4-5 triangle puts the rock 5 units from the origin, so the expected shift is 0.25 + 5 x
    // 0.1 = 0.75.
    rock->GetTransform().SetPosition({3, 0, 4});
    MeshRenderer* a = Renderer(scene, "A", rock, Mat("Stone"));
    MeshRenderer* b = Renderer(scene, "B", rock, Mat("Stone"));
    // An inactive renderer must get the shift too.
    b->GetGameObject().SetActive(false);
    engine::MaterialPropertyBlock paint;
    paint.SetVector("_HSV", {0.5f, 0, 0, 0});
    a->SetPropertyBlock(paint);
    auto* shift = rock->AddComponent<SetMaterialColorShift>();
    shift->shift = 0.25f;
    shift->shiftScale = 0.1f;
    world.RunFrames(1);
    // A missing property reads as -1 and fails the comparison instead of dereferencing an empty
    // optional.
    for (MeshRenderer* r : {a, b}) EXPECT_FLOAT_EQ(r->PropertyBlock().GetFloat("_ColorShift").value_or(-1), 0.75f);
    // The shift has to be merged into the existing block; writing a fresh block would lose the
    // paint vector.
    EXPECT_TRUE(a->PropertyBlock().GetVector("_HSV").has_value());
}

TEST_F(EffectsTest, ScreenFxSwitchesThePostLayer) {
    auto* layer = scene.CreateObject("Camera")->AddComponent<engine::PostProcessLayer>();
    layer->SetEnabled(false);
    auto* fx = scene.CreateObject("Fx")->AddComponent<ScreenFX>();
    fx->EnableWasted();  // no layer yet: nothing happens
    fx->postProcessLayer = layer;
    fx->EnableWasted();
    EXPECT_TRUE(layer->Enabled());
    fx->DisableWasted();
    EXPECT_FALSE(layer->Enabled());
}

TEST_F(EffectsTest, SmokePuffIsParentedAndGoesWhenItsParticlesDie) {
    GameObject* car = scene.CreateObject("Car");
    auto* puff = car->AddComponent<SmokePuffController>();
    puff->puffBlueprint.lifetime = 0.5f;
    engine::ParticleSystem* ps = puff->SpawnEffect();
    ASSERT_NE(ps, nullptr);
    // Taken now because ps and its object are gone by the last check, where a raw pointer would
    // dangle.
    engine::Handle<GameObject> obj = ps->GetGameObject().Handle();
    EXPECT_EQ(obj->GetTransform().Parent(), &car->GetTransform());
    // No frame has run yet, so the burst must come from SpawnEffect itself.
    EXPECT_EQ(ps->Particles().size(), static_cast<size_t>(puff->puffBlueprint.burstCount)) << "one burst, not two";
    world.RunFor(0.6);
    EXPECT_FALSE(obj) << "destroyed after its particles";
}

TEST_F(EffectsTest, ExplosionThrowsACharredWreckForFiveSeconds) {
    auto wreckModel = std::make_shared<engine::ModelAsset>();
    wreckModel->meshes.push_back(engine::primitives::Box(glm::vec3(1)));
    wreckModel->meshMaterials.push_back({Mat("Paint"), Mat("Glass")});
    // Node 0 has node 1 as its child and both use mesh 0, so charring must reach below the root.
    wreckModel->nodes = {engine::ModelNode{"Wreck", {}, {1, 0, 0, 0}, {1, 1, 1}, 0, {1}},
                         engine::ModelNode{"Door", {}, {1, 0, 0, 0}, {1, 1, 1}, 0, {}}};
    wreckModel->roots = {0};
    GameObject* car = scene.CreateObject("Car");
    GameObject* marker = scene.CreateObject("Exploded", car);
    marker->GetTransform().SetPosition({5, 1, 2});
    auto* boom = car->AddComponent<CarExplosionController>();
    boom->explodedGo = marker->Handle();
    boom->explodedBlueprint = wreckModel;
    boom->explodedMat = Mat("Charred");
    // Runs after explodedGo is assigned, since it has to hide that marker.
    boom->Awake();
    EXPECT_FALSE(marker->ActiveSelf());
    GameObject* wreck = boom->Explode();
    ASSERT_NE(wreck, nullptr);
    engine::Handle<GameObject> handle = wreck->Handle();
    EXPECT_EQ(wreck->GetTransform().Position(), glm::vec3(5, 1, 2));
    ASSERT_NE(wreck->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(wreck->GetComponent<engine::Rigidbody>()->Mass(), 300.0f);
    for (MeshRenderer* r : wreck->GetComponentsInChildren<MeshRenderer>(true)) {
        for (const auto& m : r->SharedMaterials()) EXPECT_EQ(m, boom->explodedMat);
    }
    EXPECT_NE(scene.Find("Explosion"), nullptr);
    // 4.9 s and then 5.1 s bracket the five-second life of the wreck.
    world.RunFor(4.9);
    EXPECT_TRUE(handle);
    world.RunFor(0.2);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace baton
