// The car shop as a player meets it: what is offered, buying and leasing at the
// catalogue's prices, what cannot be paid, and that a purchase is stored whole.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <numeric>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/DataDir.h"
#include "platform/store/SettingsStore.h"
#include "tests/menus/ShopFixture.h"

namespace baton::test {
namespace {

using Ids = std::vector<std::string>;

TEST_F(ShopTest, OffersTheUnownedPricedCarsInCatalogueOrderAndSelectsTheFirst) {
    OpenShop(3000, {"B"});
    EXPECT_EQ(Listed(), (Ids{"A", "C"})) << "B is owned, X never offered, N has no price";
    EXPECT_EQ(shop->CurrentCarId(), "A");
    EXPECT_EQ(driver.Text("Root/Shop/Panel/Buy"), "Buy 2500");
    EXPECT_TRUE(log.Contains("Car has no price and is not offered: N"));
}

// The price is met to the unit, 2500 of 2500, so this also fixes that the comparison with the
// balance includes equality.
TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNothingAndIsStoredBeforeTheListMovesOn) {
    OpenShop(2500);
    ASSERT_TRUE(driver.Click("Root/Shop/Panel/Buy"));
    EXPECT_EQ(driver.Text("Root/Shop/BuyDialog/Panel/Text"), "Buy \"Car A\" for $2,500");
    ASSERT_TRUE(driver.Click("Root/Shop/BuyDialog/Panel/Confirm"));
    auto stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->SoftMoney(), 0);
    ASSERT_EQ(stored->cars.size(), 1u);
    EXPECT_EQ(stored->cars[0].id, "A");
    EXPECT_EQ(stored->SelectedCarId(), "A") << "the new car is the one driven";
    EXPECT_EQ(Listed(), (Ids{"B", "C"}));
    EXPECT_EQ(shop->CurrentCarId(), "B");
    // The selection has moved on to B, whose price the empty balance cannot cover.
    EXPECT_FALSE(shop->buyButton->Interactable()) << "nothing left to pay with";
    EXPECT_EQ(events->Names(), (Ids{"buyCar_A"}));
}

TEST_F(ShopTest, WithTooLittleMoneyNothingCanBeBoughtAndAForcedPurchaseChangesNothing) {
    OpenShop(2499);
    EXPECT_FALSE(shop->buyButton->Interactable());
    // Calling the handlers directly goes past the disabled button. The dialog opens with its
    // confirm button disabled, and OnBuyConfirm checks the balance once more, so 2499 against 2500
    // is refused at each stage.
    shop->OnClickBuy();
    EXPECT_FALSE(shop->buyConfirmModal.confirmButton->Interactable());
    shop->OnBuyConfirm(true);
    auto p = PlayerSave::Instance();
    EXPECT_EQ(p->SoftMoney(), 2499);
    EXPECT_TRUE(p->cars.empty());
    EXPECT_EQ(StoredProfile()->SoftMoney(), 2499);
    EXPECT_TRUE(events->Names().empty());
    EXPECT_TRUE(log.Contains("Not enough soft money for A"));
}

TEST_F(ShopTest, ACarTheProfileGainedMeanwhileIsNotChargedAgain) {
    OpenShop(10000);
    // Added after the shop was opened, so A is still listed and selected. The purchase itself has
    // to notice that the car is owned, before it takes any money.
    PlayerSave::Instance()->cars.push_back(Owned("A"));  // say, taken from the gacha's prizes
    shop->OnBuyConfirm(true);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 10000);
    EXPECT_EQ(PlayerSave::Instance()->cars.size(), 1u);
    EXPECT_TRUE(log.Contains("Player already have car: (A)"));
}

TEST_F(ShopTest, ALeaseCostsAFifthOfThePriceTruncated) {
    EXPECT_EQ(CarShopWindow::LeasePrice(2500), 500);
    // 1234 / 5 is 246.8 and the fraction is dropped. By the same rule a price below 5 leases for
    // nothing.
    EXPECT_EQ(CarShopWindow::LeasePrice(1234), 246);
    EXPECT_EQ(CarShopWindow::LeasePrice(4), 0);
}

TEST_F(ShopTest, LeaseVariantTwoChargesTheSameFifthAndIsLoggedAndReported) {
    OpenShop(1000, {"A"}, 3);
    ASSERT_EQ(shop->CurrentCarId(), "B");
    ASSERT_TRUE(driver.Click("Root/Shop/Panel/Lease"));
    EXPECT_EQ(driver.Text("Root/Shop/LeaseDialog/Panel/Text"), "Do you wish lease \"Car B\"");
    ASSERT_TRUE(driver.Click("Root/Shop/LeaseDialog/Panel/Variant2"));
    auto stored = StoredProfile();
    // B costs 1234, so the lease takes 246 and leaves 754. The variant changes what is reported,
    // not what is charged.
    EXPECT_EQ(stored->SoftMoney(), 1000 - 246);
    ASSERT_EQ(stored->cars.size(), 2u);
    EXPECT_EQ(stored->cars[1].id, "B") << "the car is the player's like a bought one";
    EXPECT_TRUE(log.Contains("Lease variant 2"));
    EXPECT_EQ(events->Names(), (Ids{"leaseCar_B_2"}));
    EXPECT_EQ(Listed(), (Ids{"C"}));
}

TEST_F(ShopTest, ALeaseThePlayerCannotPayCannotBeChosen) {
    // One short of the 246 that leasing B costs.
    OpenShop(245, {"A"});
    ASSERT_TRUE(driver.Click("Root/Shop/Panel/Lease"));
    EXPECT_FALSE(driver.Click("Root/Shop/LeaseDialog/Panel/Variant0"));
    // Goes past the disabled variant button, so the handler has to refuse by itself.
    shop->OnLeaseConfirm(0);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 245) << "no negative balance";
    EXPECT_EQ(PlayerSave::Instance()->cars.size(), 1u);
}

TEST_F(ShopTest, AfterTheLastOfferedCarNothingIsListedOrSelected) {
    OpenShop(5000, {"A", "B"});
    // C is the last car on offer and costs 800, which leaves 4200 of the 5000.
    shop->OnBuyConfirm(true);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(shop->CurrentCarId().empty());
    EXPECT_FALSE(shop->buyButton->Interactable());
    // With no car selected both handlers must log and return without opening a dialog.
    shop->OnClickBuy();
    shop->OnClickLease();
    EXPECT_TRUE(log.Contains("No car selected"));
    EXPECT_FALSE(shop->buyConfirmModal.IsOpen());
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 4200);
}

TEST_F(ShopTest, APurchaseTheStoreCannotTakeIsUndone) {
    OpenShop(5000);
    // A data folder that cannot be made (its parent is a file): the store falls back to memory
    // and reports every write as failed.
    std::ofstream(world.DataPath() / "blocker") << "x";
    // The folder is changed first and the shared store closed after it, so that the next save
    // opens a store at the new place and fails.
    engine::SetDataDir(world.DataPath() / "blocker" / "data");
    engine::SettingsStore::CloseShared();
    shop->OnBuyConfirm(true);
    auto p = PlayerSave::Instance();
    // The failed save takes back the money and the car in memory as well, so the running game
    // agrees with what is stored. No event is sent for a purchase that did not last.
    EXPECT_EQ(p->SoftMoney(), 5000);
    EXPECT_TRUE(p->cars.empty());
    EXPECT_EQ(Listed(), (Ids{"A", "B", "C"})) << "the shop did not move on";
    EXPECT_TRUE(events->Names().empty());
    EXPECT_TRUE(log.Contains("Purchase not saved, undone: car A"));
}

TEST_F(ShopTest, AKillWhilePurchasesAreStoredLeavesNoMoneySpentWithoutItsCar) {
    constexpr int kMoney = 100000;
    OpenShop(kMoney);
    engine::SettingsStore::CloseShared();  // the child opens its own connection to the file
    // The child sends one byte after each purchase, which lets the parent strike once at least one
    // is stored.
    int beats[2];
    ASSERT_EQ(pipe(beats), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(beats[0]);
        // Buys until nothing is left to offer. The three cars cost 4534 together, so the money
        // cannot run out first.
        while (!shop->CurrentCarId().empty()) {
            shop->OnBuyConfirm(true);
            const char beat = 1;
            if (write(beats[1], &beat, 1) != 1) break;
        }
        // Leaves without running destructors or exit handlers, which belong to the parent's copy
        // of the test.
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 if the child dies before its first
    // purchase, instead of waiting for ever.
    close(beats[1]);
    char beat = 0;
    ASSERT_EQ(read(beats[0], &beat, 1), 1);  // the first purchase is stored; the next one is on its way
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing can write to the file while it is read
    // below.
    waitpid(child, &status, 0);
    close(beats[0]);
    // Makes the check read from a newly opened store rather than one opened before the kill.
    engine::SettingsStore::CloseShared();
    auto stored = StoredProfile();
    ASSERT_TRUE(stored) << "the store still holds a whole profile";
    ASSERT_FALSE(stored->cars.empty());
    const int paidFor = std::accumulate(stored->cars.begin(), stored->cars.end(), 0,
                                        [&](int sum, const CarSave& c) { return sum + costs.costs[c.id]; });
    // The kill may land after one, two or three purchases, so no fixed balance is expected. The
    // money missing must equal the prices of the cars held: A and B, for instance, mean 3734
    // spent.
    EXPECT_EQ(kMoney - stored->SoftMoney(), paidFor);
}

}  // namespace
}  // namespace baton::test
