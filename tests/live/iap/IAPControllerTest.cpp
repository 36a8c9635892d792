/*
 * Buys products through the shop buttons and the store's dialog that PurchaseFixture sets up, then
 * checks what IAPController made of them. The controller looks up the prize by product id, grants
 * it, saves the profile and then raises its events; the purchase ends up confirmed in the store's
 * ledger. The tests compare the profile in memory, the stored profile and the unconfirmed ledger
 * entries. A restart is played by calling Start over the same ledger and then AddListener.
 */
#include "live/iap/IAPController.h"

#include <filesystem>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/live/iap/PurchaseFixture.h"

namespace baton::test {
namespace {

using engine::LocalStoreOutcome;

class IAPControllerTest : public PurchaseFixture {};

TEST_F(IAPControllerTest, EachKindOfProductGrantsItsPrizeAndSavesItBeforeBuyComplete) {
    struct Stored {
        int money, dp;
        std::size_t cars;
        bool boost;
    };
    std::vector<Stored> atComplete;
    // Reads the stored profile while the event is being raised, so a grant saved only after the
    // event would be missing from the sample.
    auto complete = IAPController::OnBuyComplete.Subscribe([&] {
        auto s = StoredProfile();
        atComplete.push_back({s->SoftMoney(), s->HardMoney(), s->cars.size(), s->X2BoostIsActive()});
    });
    std::vector<std::size_t> carsAtBuyCar;
    auto car = IAPController::EOnBuyCar.Subscribe([&](const std::string& id) {
        EXPECT_EQ(id, "Hornet");
        carsAtBuyCar.push_back(StoredProfile()->cars.size());
    });

    Buy("money");
    Buy("dp");
    Buy("car");
    Buy("boost");

    ASSERT_EQ(atComplete.size(), 4u);
    EXPECT_EQ(atComplete[0].money, 50000);
    EXPECT_EQ(atComplete[1].dp, 100);
    EXPECT_EQ(atComplete[2].cars, 1u);
    EXPECT_TRUE(atComplete[3].boost);
    // Sample 2 is taken after the car and before the boost, so the flag in sample 3 comes from the
    // boost purchase.
    EXPECT_FALSE(atComplete[2].boost);
    EXPECT_EQ(carsAtBuyCar, std::vector<std::size_t>{1});
    const auto stored = StoredProfile();
    EXPECT_EQ(stored->cars[0].id, "Hornet");
    EXPECT_EQ(stored->grantedTransactionIds.size(), 4u);
    EXPECT_EQ(Unconfirmed(), 0u) << "every purchase confirmed once saved";
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"buyInHardShop_money", "buyInHardShop_dp",
                                                            "buyInHardShop_car", "buyInHardShop_boost"}));
}

TEST_F(IAPControllerTest, AProductWithoutAPrizeIsLoggedGrantsNothingAndStaysUnconfirmed) {
    int completes = 0;
    auto complete = IAPController::OnBuyComplete.Subscribe([&] { ++completes; });
    const std::string before = PlayerSave::Instance()->ToJson();
    // The catalogue sells noprize but the fixture adds no prize under that id, so the store
    // completes the purchase and the controller's lookup fails.
    Buy("noprize");
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Prize for id:noprize not found"));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(PlayerSave::Instance()->ToJson(), before);
    EXPECT_EQ(StoredProfile(), nullptr) << "nothing saved";
    EXPECT_EQ(Unconfirmed(), 1u) << "kept for a build that knows the prize";
}

TEST_F(IAPControllerTest, CancelledFailedAndPendingPurchasesGrantNothing) {
    int completes = 0;
    auto complete = IAPController::OnBuyComplete.Subscribe([&] { ++completes; });
    // The dialog's Cancel stops this one while the store is still set to Complete; in the loop Buy
    // is pressed and the store's outcome decides.
    Buy("money", false);
    for (LocalStoreOutcome outcome : {LocalStoreOutcome::Cancel, LocalStoreOutcome::Fail, LocalStoreOutcome::Pending}) {
        store_->SetOutcome(outcome);
        Buy("money");
    }
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 0);
    EXPECT_EQ(StoredProfile(), nullptr);
    EXPECT_EQ(Unconfirmed(), 0u);
    EXPECT_TRUE(analytics->Names().empty());
}

// A kill after the grant was saved and before the store heard of it: the next start delivers
// the purchase again, and it is confirmed without a second grant.
TEST_F(IAPControllerTest, APurchaseDeliveredAgainAfterARestartIsConfirmedNotGrantedTwice) {
    const auto beforeConfirm = Ledger().string() + ".at-completion";
    // Copies the ledger while the purchase is recorded but unconfirmed. copy_file refuses an
    // existing target, so a second purchase in this test would fail here.
    auto recorded = store_->EOnPurchaseRecorded.Subscribe(
        [&](const engine::Product&) { std::filesystem::copy_file(Ledger(), beforeConfirm); });
    Buy("money");
    ASSERT_EQ(Unconfirmed(), 0u);
    // With the earlier ledger back in place, the stored profile already holds the 50000 while the
    // ledger lists the purchase as waiting.
    std::filesystem::rename(beforeConfirm, Ledger());
    ASSERT_EQ(Unconfirmed(), 1u);

    int completes = 0;
    auto complete = IAPController::OnBuyComplete.Subscribe([&] { ++completes; });
    PlayerSave::LoadPlayer();
    Start();
    AddListener();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 50000);
    EXPECT_EQ(StoredProfile()->SoftMoney(), 50000);
    EXPECT_EQ(Unconfirmed(), 0u);
    EXPECT_EQ(analytics->Names().size(), 1u);
}

TEST_F(IAPControllerTest, APurchaseNotYetGrantedAtTheKillIsGrantedAtTheNextStart) {
    // The store completes; the game is gone before it hears of it (no receiver registered).
    engine::PurchaseService::Purchase("dp", nullptr);
    ASSERT_TRUE(driver.Click("StoreDialog/Panel/Box/Buy"));
    ASSERT_EQ(Unconfirmed(), 1u);
    // The new store reads the same ledger; the frames run by AddListener let the controller switch
    // the listener on and receive the waiting purchase.
    Start();
    AddListener();
    EXPECT_EQ(StoredProfile()->HardMoney(), 100);
    EXPECT_EQ(Unconfirmed(), 0u);
}

TEST_F(IAPControllerTest, TheCostSetterWritesTheLocalPriceAndCurrency) {
    world.RunFrames(1);
    EXPECT_EQ(driver.Find<engine::ui::Button>("Root/Shop/money/Buy")->Caption()->Text(), "$1.99 USD");
}

}  // namespace
}  // namespace baton::test
