/*
 * Checks how a saved look reaches a car model: parts are switched by index, colour is written per
 * renderer, and a save whose id has no config changes nothing. The tests build cars with MakeCar,
 * pass a CarSave to ApplyConfig and read the result back from the child objects through Active and
 * Hsv. Every car shares one mesh and one material, so a colour written to the material instead of
 * the renderer would show on the other copies too.
 */
#include <gtest/gtest.h>

#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"

namespace baton {
namespace {

// A car copy without a controller: a painted body, three spoilers, two hoods,
// one front bumper and no exhaust.
class CarConfigApplyHelperTest : public ::testing::Test {
protected:
    engine::GameObject* MakeCar() {
        engine::GameObject* root = scene.CreateObject("CarA");
        auto addRenderer = [&](engine::GameObject* o) {
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->SetMesh(mesh);
            r->SetSharedMaterial(paint);
        };
        addRenderer(scene.CreateObject("Body", root));
        // The spoilers are created out of order on purpose: index 2 must still select Spoiler_2,
        // though it is the first child made.
        for (const char* n : {"Spoiler_2", "Spoiler_0", "Spoiler_1", "Hood_0", "Hood_1", "FrBumper_0", "Wheel_x"})
            addRenderer(scene.CreateObject(n, root));
        auto* helper = root->AddComponent<CarConfigApplyHelper>();
        // The part lists are built from the model, so this has to follow the creation of the
        // children.
        helper->tuningPartsApply = TuningPartsApplyHelper::FromModel(*root);
        return root;
    }
    // Reads the colour from the renderer's own property block. The fallback of -9 lies outside the
    // colours used here, so it means that no colour was written.
    static glm::vec4 Hsv(engine::GameObject* car, const char* child) {
        auto* r = car->GetTransform().Find(child)->GetGameObject().GetComponent<engine::MeshRenderer>();
        return r->PropertyBlock().GetVector("_HSV").value_or(glm::vec4(-9.0f));
    }
    static bool Active(engine::GameObject* car, const char* child) {
        return car->GetTransform().Find(child)->GetGameObject().ActiveSelf();
    }

    void SetUp() override {
        CarConfig cfg;
        // ApplyConfig finds the car by the id in the save, so the saves below must say CarA to
        // have any effect.
        cfg.id = "CarA";
        configs.carConfigs.push_back(cfg);
        mesh->vertices = {engine::Vertex{}, engine::Vertex{}, engine::Vertex{}};
        mesh->indices = {0, 1, 2};
        mesh->Finish();
    }

    engine::Scene scene{"garage"};
    CarConfigSO configs;
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
    std::shared_ptr<engine::Material> paint =
        std::make_shared<engine::Material>("Paint", engine::ShadingModel::CarPaint, glm::vec4(1, 0, 0, 1));
};

TEST_F(CarConfigApplyHelperTest, PartsCountPerKindAndMinusOneForOtherTargets) {
    auto* helper = MakeCar()->GetComponent<CarConfigApplyHelper>();
    EXPECT_EQ(helper->GetPartsCount(CarPropTarget::Spoiler), 3);
    EXPECT_EQ(helper->GetPartsCount(CarPropTarget::Hood), 2);
    EXPECT_EQ(helper->GetPartsCount(CarPropTarget::FrBumper), 1);
    EXPECT_EQ(helper->GetPartsCount(CarPropTarget::Exhaust), 0);
    // Zero is a part kind this model lacks, while -1 is a target without part lists. Wheel gives
    // -1 even though the model has a child called Wheel_x.
    for (CarPropTarget t : {CarPropTarget::Speed, CarPropTarget::HSV, CarPropTarget::Wheel, CarPropTarget::None})
        EXPECT_EQ(helper->GetPartsCount(t), -1);
}

TEST_F(CarConfigApplyHelperTest, ApplySwitchesPartsByIndexAndOutOfRangeTurnsThePartOff) {
    engine::GameObject* car = MakeCar();
    CarSave save;
    save.id = "CarA";
    save.look.spoilerIndex = 2;
    save.look.hoodIndex = -1;
    save.look.exhaustIndex = 5;  // no exhaust list on this model: ignored
    car->GetComponent<CarConfigApplyHelper>()->ApplyConfig(save, configs, nullptr);
    EXPECT_FALSE(Active(car, "Spoiler_0"));
    EXPECT_FALSE(Active(car, "Spoiler_1"));
    EXPECT_TRUE(Active(car, "Spoiler_2"));
    EXPECT_FALSE(Active(car, "Hood_0"));
    EXPECT_FALSE(Active(car, "Hood_1"));
    // The save leaves the bumper index at its default, which keeps the only bumper on.
    EXPECT_TRUE(Active(car, "FrBumper_0"));
}

TEST_F(CarConfigApplyHelperTest, TwoCopiesKeepTheirOwnPaintAndInactivePartsKeepTheOldColour) {
    engine::GameObject* a = MakeCar();
    engine::GameObject* b = MakeCar();
    CarSave red, blue;
    red.id = blue.id = "CarA";
    red.look.colorHsv = {0.0f, 0.2f, 0.1f};
    blue.look.colorHsv = {0.6f, 0.0f, 0.0f};
    a->GetComponent<CarConfigApplyHelper>()->ApplyConfig(red, configs, nullptr);
    b->GetComponent<CarConfigApplyHelper>()->ApplyConfig(blue, configs, nullptr);
    EXPECT_EQ(Hsv(a, "Body"), glm::vec4(0.0f, 0.2f, 0.1f, 0.0f));
    EXPECT_EQ(Hsv(b, "Body"), glm::vec4(0.6f, 0.0f, 0.0f, 0.0f));
    // The shared material must stay without the property, or the two cars could not differ.
    EXPECT_FALSE(paint->Properties().GetVector("_HSV").has_value());
    // Spoiler_1 is off after the first apply, so a repaint skips it.
    CarSave repaint = red;
    repaint.look.colorHsv = {0.3f, 0.0f, 0.0f};
    a->GetComponent<CarConfigApplyHelper>()->ApplyConfig(repaint, configs, nullptr);
    // The first apply both coloured this spoiler and turned it off, so painting has to come before
    // the switching of parts.
    EXPECT_EQ(Hsv(a, "Spoiler_1"), glm::vec4(0.0f, 0.2f, 0.1f, 0.0f));
    EXPECT_EQ(Hsv(a, "Spoiler_0"), glm::vec4(0.3f, 0.0f, 0.0f, 0.0f));
}

TEST_F(CarConfigApplyHelperTest, UnknownCarAppliesNothingAndNeverCallsBack) {
    engine::GameObject* car = MakeCar();
    engine::LogCapture log;
    CarSave save;
    save.id = "Ghost";
    save.look.spoilerIndex = 1;
    bool called = false;
    car->GetComponent<CarConfigApplyHelper>()->ApplyConfig(save, configs, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("Ghost"));
    // Index 1 would have turned Spoiler_0 off, so finding it active shows that the save was not
    // applied.
    EXPECT_TRUE(Active(car, "Spoiler_0")) << "parts untouched";
    EXPECT_EQ(Hsv(car, "Body").x, -9.0f) << "paint untouched";
}

}  // namespace
}  // namespace baton
