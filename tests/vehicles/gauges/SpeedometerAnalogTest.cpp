/*
 * Checks an analog speedometer by feeding it speed, rpm, gear and top values, or a bound vehicle,
 * and reading back its texts, sprites and arrow angles. The fixture wires a gauge to hand-made
 * labels, images and arrows on a canvas. Arrows approach their targets over time, so tests
 * alternate a frame with a setter call until the value has settled. The unit setting comes from
 * the shared PlayerSave, which the fixture loads before it builds the gauge and resets afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/PlayerSave.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/TestWorld.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/gauges/SpeedometerAnalog.h"

namespace baton {
namespace {

namespace ui = engine::ui;

// Euler angles come back in 0..360; compare needle angles modulo a full turn.
float Wrap(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }

class SpeedometerAnalogTest : public ::testing::Test {
protected:
    SpeedometerAnalogTest() {
        PlayerSave::LoadPlayer();
        ui::Canvas& canvas = ui::CreateCanvas(world.Scene(), "Hud");
        gauge = canvas.GetGameObject().AddComponent<SpeedometerAnalog>();
        // Zero sits at 120 degrees and full scale at -120, so rising speed lowers the angle over a
        // 240 degree sweep. The tachometer sweeps 210 degrees, from 120 to -90.
        gauge->minArrowAngle = 120.0f;
        gauge->maxArrowAngle = -120.0f;
        gauge->maxTachometerArrowAngle = -90.0f;
        gauge->arrow = world.Scene().CreateObject("Arrow")->Handle();
        gauge->tachometerArrow = world.Scene().CreateObject("Tacho")->Handle();
        gauge->speedTxt = &ui::CreateLabel(canvas, "Speed", "");
        gauge->speedModeTxt = &ui::CreateLabel(canvas, "Unit", "");
        gauge->scaleImage = &ui::Create<ui::Image>(canvas, "Dial");
        gauge->gearImage = &ui::Create<ui::Image>(canvas, "Gear");
        gauge->gearSprites = {"gear/drive", "gear/neutral", "gear/reverse"};
        // The keys are out of order on purpose: the dial choice depends on the stored order, not
        // on the nearest key.
        for (auto [key, sprite] : {std::pair{180, "dial/180"}, {400, "dial/400"}, {260, "dial/260"}})
            gauge->scales.Add(key, sprite);
    }
    // Drops the shared profile so that a unit chosen by one test does not reach the next. This
    // body runs before the members are destroyed, so the world still exists here.
    ~SpeedometerAnalogTest() override { PlayerSave::ResetInstance(); }

    float Needle() const { return gauge->arrow->GetTransform().LocalEulerAngles().z; }
    /// Feeds `mps` for a second of frames so the needle reaches its target.
    void Hold(float mps) {
        for (int i = 0; i < 60; ++i) {
            world.RunFrames(1);
            gauge->SetSpeed(mps);
        }
    }

    engine::test::TestWorld world;
    // Borrowed from the canvas object; valid as long as world is.
    SpeedometerAnalog* gauge = nullptr;
};

TEST_F(SpeedometerAnalogTest, ReverseShowsPositiveDigitsWithThreePlaces) {
    // 2 x 3.6 = 7.2, shown without sign or fraction and padded to three digits.
    Hold(-2.0f);  // 7.2 km/h backwards
    EXPECT_EQ(gauge->speedTxt->Text(), "007");
    EXPECT_LT(Needle(), 120.0f) << "the needle moved off zero the same way as forwards";
}

TEST_F(SpeedometerAnalogTest, NeedleStopsTenPercentPastFullScaleWhileDigitsCount) {
    gauge->maxSpeed = 100.0f;
    Hold(50.0f);  // 180 km/h on a 100 km/h dial
    // 180 / 100 would be 1.8; the portion is capped at 1.1.
    EXPECT_FLOAT_EQ(gauge->speedCurrentPortion, 1.1f);
    // 120 - 264 = -144 degrees, which reads back as 216, hence the wrap on both sides.
    EXPECT_NEAR(Wrap(Needle()), Wrap(120.0f - 1.1f * 240.0f), 0.05f);
    EXPECT_EQ(gauge->speedTxt->Text(), "180");
}

TEST_F(SpeedometerAnalogTest, DialFaceIsTheFirstStoredKeyAboveTopSpeedElseKey400) {
    struct Case {
        float topMps;
        const char* face;
    };
    // Stored order 180, 400, 260: 200 km/h finds 400 before 260.
    for (Case c : {Case{40.0f, "dial/180"}, Case{200.0f / 3.6f, "dial/400"}, Case{150.0f, "dial/400"}}) {
        // Takes metres per second: 40 becomes 144 km/h and fits under 180, 200 km/h skips 180 and
        // stops at 400, and 150 becomes 540, above all keys, so key 400 is the fallback.
        gauge->SetMaxSpeed(c.topMps);
        EXPECT_EQ(gauge->scaleImage->Sprite(), c.face) << c.topMps;
    }
}

TEST_F(SpeedometerAnalogTest, GearSpritesForwardNeutralReverse) {
    for (auto [gear, sprite] :
         {std::pair{1, "gear/drive"}, {3, "gear/drive"}, {0, "gear/neutral"}, {-1, "gear/reverse"}}) {
        // The sign of the gear picks the sprite, so 1 and 3 share one.
        gauge->SetGear(gear);
        EXPECT_EQ(gauge->gearImage->Sprite(), sprite) << gear;
    }
}

// The gauge reads its vehicle through the vehicle contract each frame (the airplane
// reports neutral) and stops reading, without touching freed memory, once it is gone.
TEST_F(SpeedometerAnalogTest, ReadsTheBoundVehicleUntilItIsDestroyed) {
    engine::GameObject* plane = world.Scene().CreateObject("Plane");
    gauge->SetVehicle(plane->AddComponent<PlaneController>());
    // Set by hand first, so the neutral sprite after the frame proves that the vehicle's own gear
    // replaced it.
    gauge->SetGear(-1);
    world.RunFrames(1);
    EXPECT_EQ(gauge->gearImage->Sprite(), "gear/neutral");
    world.Scene().DestroyImmediate(plane);
    // With the plane gone nothing overwrites this value, so it must survive two frames.
    gauge->SetGear(-1);
    world.RunFrames(2);
    EXPECT_EQ(gauge->Vehicle(), nullptr);
    EXPECT_EQ(gauge->gearImage->Sprite(), "gear/reverse");
}

TEST_F(SpeedometerAnalogTest, UnitLabelAfterOneFrameAndMphScaling) {
    PlayerSave::Instance()->mphSpeed = true;
    world.RunFrames(1);
    // The first frame leaves the unit text empty; it is filled on the second.
    EXPECT_EQ(gauge->speedModeTxt->Text(), "");
    world.RunFrames(1);
    EXPECT_EQ(gauge->speedModeTxt->Text(), "mp/h");
    gauge->SetMaxSpeed(100.0f);
    // 100 m/s is 360 km/h, or about 223.6 in the mph setting.
    EXPECT_NEAR(gauge->maxSpeed, 100.0f * 3.6f * 0.621f, 1e-3f);
}

TEST_F(SpeedometerAnalogTest, TachometerRestsAtZeroUntilTheTopRpmIsKnown) {
    for (int i = 0; i < 30; ++i) {
        world.RunFrames(1);
        gauge->SetRpm(5000.0f);
    }
    // Without a top rpm there is nothing to divide by, so 30 frames of 5000 rpm leave the arrow at
    // rest.
    EXPECT_FLOAT_EQ(gauge->rpmCurrentPortion, 0.0f);
    gauge->SetMaxRpm(10000.0f);
    for (int i = 0; i < 60; ++i) {
        world.RunFrames(1);
        // The magnitude counts: -5000 of 10000 gives 0.5, which puts the arrow at 120 - 105 = 15
        // degrees.
        gauge->SetRpm(-5000.0f);
    }
    EXPECT_NEAR(gauge->rpmCurrentPortion, 0.5f, 1e-4f);
    EXPECT_NEAR(Wrap(gauge->tachometerArrow->GetTransform().LocalEulerAngles().z),
                Wrap(120.0f + (-90.0f - 120.0f) * 0.5f), 0.05f);
}

}  // namespace
}  // namespace baton
