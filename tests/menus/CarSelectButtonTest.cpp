/*
 * Checks how a car button in the selection list presents its car, using a small canvas and a
 * profile whose selected car is "Mine". Two inputs decide the look: the car equipped in the
 * profile and the id passed to OnUpdateSelection, which says which button is currently chosen.
 * SetUp loads the profile before a test makes a button, since the equipped mark depends on it.
 */
#include <gtest/gtest.h>

#include "data/CarCostsSO.h"
#include "data/PlayerSave.h"
#include "menus/CarSelectButton.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/TestWorld.h"

namespace baton {
namespace {

namespace ui = engine::ui;

class CarSelectButtonTest : public ::testing::Test {
protected:
    CarSelectButton& Make(const std::string& id) {
        ui::Canvas& canvas = ui::CreateCanvas(world.Scene(), "c");
        CarSelectButton& b = ui::Create<CarSelectButton>(canvas, id);
        b.SetSize({300, 90});
        b.priceText = &ui::CreateLabel(b, "Price", "");
        b.carCostsSo = &costs;
        b.applyButton = &ui::CreateButton(b, "Apply", "Apply");
        b.discardButton = &ui::CreateButton(b, "Sell", "Sell");
        b.selectionFrame = world.Scene().CreateObject("Frame", &b.GetGameObject());
        b.equippedIndicator = world.Scene().CreateObject("Equipped", &b.GetGameObject());
        b.additionalButtonsPanel = world.Scene().CreateObject("Extra", &b.GetGameObject());
        // init comes last because it fills in the widgets assigned above, such as the price text
        // and the equipped mark.
        b.init(
            id, nullptr, [] {}, [] {});
        return b;
    }
    void SetUp() override {
        PlayerSave::LoadPlayer();
        PlayerSave::Instance()->SetSelectedCarId("Mine");
        // "Mine" is the one car with a price; "Theirs" is left out on purpose to show the text for
        // a missing cost.
        costs.costs.Add("Mine", 1234567);
    }
    // The profile is a shared instance, so it is dropped to keep one test's selection out of the
    // next.
    void TearDown() override { PlayerSave::ResetInstance(); }

    engine::test::TestWorld world;
    CarCostsSO costs;
};

TEST_F(CarSelectButtonTest, TheEquippedCarShowsItsMarkGrowsWhenSelectedAndOffersNoApplyOrSale) {
    CarSelectButton& b = Make("Mine");
    EXPECT_EQ(b.priceText->Text(), "1,234,567");
    EXPECT_TRUE(b.equippedIndicator->ActiveSelf());
    EXPECT_FALSE(b.additionalButtonsPanel->ActiveSelf());
    b.OnUpdateSelection("Mine");
    // A selected button grows by 2.5 %, here from 300 to 307.5, and has to return to exactly its
    // first size when another car is chosen.
    EXPECT_NEAR(b.Size().x, 300.0f * 1.025f, 1e-3f);
    EXPECT_TRUE(b.selectionFrame->ActiveSelf());
    EXPECT_TRUE(b.additionalButtonsPanel->ActiveSelf());
    EXPECT_FALSE(b.applyButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b.discardButton->GetGameObject().ActiveSelf());
    b.OnUpdateSelection("Other");
    EXPECT_NEAR(b.Size().x, 300.0f, 1e-3f);
    EXPECT_FALSE(b.selectionFrame->ActiveSelf());
}

TEST_F(CarSelectButtonTest, AnotherCarWithoutAPriceSaysSoAndOffersApplyAndSale) {
    CarSelectButton& b = Make("Theirs");
    EXPECT_EQ(b.priceText->Text(), "cost not found");
    EXPECT_FALSE(b.equippedIndicator->ActiveSelf());
    b.OnUpdateSelection("Theirs");
    // Apply and Sell make sense for a car that is not being driven, so they appear here and stay
    // hidden for the equipped one.
    EXPECT_TRUE(b.applyButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(b.discardButton->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace baton
