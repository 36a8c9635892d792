/*
 * Drives the special offer window through its canvas the way a player would, with purchases
 * running through the fixture's controller and store. Progress is a number in PlayerSave: the
 * window turns it into the look of three steps, and a bought step car moves it on. Build wires the
 * purchase buttons and the manager, then opens the window by a click, so it has to run before a
 * test looks up any path under Root/SpecialOffer. Results are read from the widgets and from the
 * stored profile, which shows that progress was saved as well as displayed.
 */
#include "live/offers/SpecialOfferWindow.h"

#include <filesystem>

#include "data/NameConfigSO.h"
#include "live/offers/SpecialOfferWindowBuilder.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/live/iap/PurchaseFixture.h"

namespace baton::test {
namespace {

class SpecialOfferWindowTest : public PurchaseFixture {
protected:
    /// The offer over the fixture's prizes: step 0 sells "car" (the Hornet), steps 1 and 2 sell
    /// products that grant no car.
    SpecialOfferWindow& Build() {
        // The position of a product id here is its step index, so "car" answers to Step0 in the
        // paths below.
        SpecialOfferParts parts = BuildSpecialOfferWindow(canvas, {"car", "money", "dp"}, controller->prizes, names);
        for (engine::PurchaseButton* b : parts.purchaseButtons) controller->Listen(*b);
        auto& open = engine::ui::CreateButton(canvas, "OpenOffer", "Offer");
        open.SetRect({1000, 650}, {200, 60});
        // The open button sits on the canvas outside the window's panel, so the window needs this
        // pointer to hide it once the offer is finished.
        parts.window->openButton = &open;
        auto* popups = world.Scene().CreateObject("Popups")->AddComponent<WindowManager>();
        popups->Register(WindowID::SpecialOffer, *parts.window);
        popups->Init({});
        EXPECT_TRUE(driver.Click("Root/OpenOffer"));
        return *parts.window;
    }
    std::string Step(int i) const { return "Root/SpecialOffer/Panel/Steps/Step" + std::to_string(i); }

    NameConfigSO names;
};

TEST_F(SpecialOfferWindowTest, StepsFollowTheProgress) {
    struct Case {
        int progress;
        float fill;
        const char* states;  // per step: L locked, A active, C claimed
        bool openShown;
    };
    // Steps below the progress are claimed, the step equal to it is active and later ones are
    // locked: progress 1 gives "CAL". At 3 no step is left to sell, so the open button goes too.
    const Case cases[] = {
        {0, 0.131f, "ALL", true}, {1, 0.5f, "CAL", true}, {2, 0.847f, "CCA", true}, {3, 1.0f, "CCC", false}};
    SpecialOfferWindow& w = Build();
    for (const Case& c : cases) {
        PlayerSave::Instance()->specialOfferProgress = c.progress;
        // The progress was written straight into the save, so both refreshes are called by hand.
        w.UpdateByProgress();
        w.UpdateOpenButton();
        EXPECT_FLOAT_EQ(driver.Find<engine::ui::Image>("Root/SpecialOffer/Panel/Progress")->FillAmount(), c.fill);
        EXPECT_EQ(driver.Find("Root/OpenOffer")->ActiveSelf(), c.openShown) << c.progress;
        for (int i = 0; i < 3; ++i) {
            const char s = c.states[i];
            EXPECT_EQ(driver.IsVisible(Step(i) + "/Locked"), s == 'L') << c.progress << " step " << i;
            EXPECT_EQ(driver.IsVisible(Step(i) + "/Claimed"), s == 'C') << c.progress << " step " << i;
            // A locked step still shows its cost, but its Buy button does not react.
            EXPECT_EQ(driver.IsVisible(Step(i) + "/Cost"), s != 'C') << c.progress << " step " << i;
            EXPECT_EQ(driver.Find<engine::ui::Button>(Step(i) + "/Cost/Buy")->Interactable(), s == 'A');
        }
    }
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Special offer: product \"money\" grants no car"));
}

TEST_F(SpecialOfferWindowTest, BuyingTheStepCarMovesTheProgressOtherCarsDoNot) {
    SpecialOfferWindow& w = Build();
    // The event is raised without a purchase, for a car that no step sells, so it must leave the
    // progress at 0.
    IAPController::EOnBuyCar.Invoke("Mule");
    EXPECT_EQ(w.Progress(), 0);
    BuyAt(Step(0) + "/Cost/Buy");
    EXPECT_EQ(StoredProfile()->specialOfferProgress, 1);
    EXPECT_EQ(StoredProfile()->cars.size(), 1u);
    EXPECT_TRUE(driver.IsVisible(Step(0) + "/Claimed"));
    EXPECT_FALSE(driver.IsVisible(Step(1) + "/Locked"));
}

// A kill after the car was saved and before the offer stored its progress: the purchase is still
// unconfirmed, so the next start tells the offer again.
TEST_F(SpecialOfferWindowTest, ACarPurchaseDeliveredAgainRestoresTheProgressItMissed) {
    Build();
    // The ledger is copied at the moment the purchase is recorded, before it is confirmed. Putting
    // that copy back later recreates what a kill at that point leaves on disk.
    const auto atCompletion = Ledger().string() + ".at-completion";
    auto recorded = store_->EOnPurchaseRecorded.Subscribe(
        [&](const engine::Product&) { std::filesystem::copy_file(Ledger(), atCompletion); });
    BuyAt(Step(0) + "/Cost/Buy");
    std::filesystem::rename(atCompletion, Ledger());
    // The car stays in the profile and only the progress is taken back, which is the half-finished
    // state to recover from.
    PlayerSave::Instance()->specialOfferProgress = 0;
    PlayerSave::Instance()->SavePlayer();

    // Progress was stored as 0 just above, so the 1 expected below has to come from the purchase
    // being delivered again.
    Start();
    AddListener();
    EXPECT_EQ(StoredProfile()->specialOfferProgress, 1);
    EXPECT_EQ(StoredProfile()->cars.size(), 1u) << "the car is not given twice";
    EXPECT_EQ(Unconfirmed(), 0u);
}

}  // namespace
}  // namespace baton::test
