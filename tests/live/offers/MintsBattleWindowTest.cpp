/*
 * Checks the window where players spend mints on prizes: the state of its cards, the buy dialog,
 * and what a purchase writes to the profile. Build opens the window over a list of prizes, and a
 * card's number is the prize's position in that list, which is also the index stored once it is
 * claimed. Tests set up mints, cars, boosts or claimed indexes before Build, then click cards and
 * compare the window with the live and the stored profile.
 */
#include "live/offers/MintsBattleWindow.h"

#include "live/offers/MintsBattleButton.h"
#include "live/offers/MintsBattleWindowBuilder.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

using Type = MintBattlePrize::PrizeType;
using State = MintsBattlePrizeState;

MintBattlePrize Prize(Type type, int cost, int bp = 0, int dp = 0, std::string car = {}) {
    MintBattlePrize p;
    p.prizeType = type;
    p.cost = cost;
    p.bpPrize = bp;
    p.dpPrize = dp;
    p.prizeCarId = std::move(car);
    // The dialog builds its question from this text and the cost: "Buy the prize for 12,000".
    p.description = "the prize";
    return p;
}

class MintsBattleWindowTest : public MenuTest {
protected:
    MintsBattleWindowTest() { LoadProfile(); }

    /// The window over `prizes`, opened from Root/OpenMints.
    MintsBattleWindow& Build(std::vector<MintBattlePrize> prizes) {
        // The list is moved into the window, so tests read the prizes back through w.prizes.
        MintsBattleWindow& w = BuildMintsBattleWindow(canvas, std::move(prizes));
        auto& open = engine::ui::CreateButton(canvas, "OpenMints", "Mints");
        open.SetRect({600, 650}, {200, 60});
        w.openButton = &open;
        auto* popups = world.Scene().CreateObject("Popups")->AddComponent<WindowManager>();
        popups->Register(WindowID::MintsBattle, w);
        popups->Init({});
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a reference. The window is already open when Build returns.
        EXPECT_TRUE(driver.Click("Root/OpenMints"));
        return w;
    }
    std::string Card(int i) const { return "Root/MintsBattle/Panel/Prizes/Prize" + std::to_string(i); }
    // Reads through the found button without a check, so the card must exist.
    bool Usable(int i) const { return driver.Find<engine::ui::Button>(Card(i))->Interactable(); }
    PlayerSave& Player() { return *PlayerSave::Instance(); }
};

TEST_F(MintsBattleWindowTest, APrizeOutOfReachBecomesClaimableTheMomentAMintIsEarned) {
    Player().SetMints(9);
    MintsBattleWindow& w = Build({Prize(Type::Currency, 10, 100)});
    EXPECT_EQ(w.CalcState(w.prizes[0]), State::InsufficientFunds);
    EXPECT_FALSE(Usable(0));
    EXPECT_FALSE(driver.IsVisible(Card(0) + "/Claim"));
    EXPECT_TRUE(driver.IsVisible(Card(0) + "/Cost"));
    EXPECT_EQ(driver.Text(Card(0) + "/Cost/Count"), "10");
    EXPECT_EQ(driver.Text("Root/MintsBattle/Panel/Mints"), "9");

    // No frame is run and the window is not reopened: the change of mints alone has to refresh the
    // card and the counter.
    Player().SetMints(10);
    EXPECT_TRUE(Usable(0));
    EXPECT_TRUE(driver.IsVisible(Card(0) + "/Claim"));
    EXPECT_EQ(driver.Text("Root/MintsBattle/Panel/Mints"), "10");
}

TEST_F(MintsBattleWindowTest, ACurrencyPrizeIsBoughtOnceForItsMintsAndSaved) {
    Player().SetMints(20000);
    // The second prize costs more than the player ever has here, so it stays unclaimed and keeps
    // the open button visible at the end.
    MintsBattleWindow& w = Build({Prize(Type::Currency, 12000, 5000, 20), Prize(Type::Currency, 50000, 1)});
    ASSERT_TRUE(driver.Click(Card(0)));
    EXPECT_EQ(driver.Text("Root/MintsBattle/Panel/BuyDialog/Panel/Text"), "Buy the prize for 12,000");
    ASSERT_TRUE(driver.Click("Root/MintsBattle/Panel/BuyDialog/Panel/Cancel"));
    EXPECT_EQ(Player().Mints(), 20000);

    ASSERT_TRUE(driver.Click(Card(0)));
    ASSERT_TRUE(driver.Click("Root/MintsBattle/Panel/BuyDialog/Panel/Confirm"));
    const auto stored = StoredProfile();
    // 20000 mints less the cost of 12000; the cancelled dialog before took nothing.
    EXPECT_EQ(stored->Mints(), 8000);
    EXPECT_EQ(stored->SoftMoney(), 5000);
    EXPECT_EQ(stored->HardMoney(), 20);
    EXPECT_EQ(stored->mintBattleClaimedIndexes, std::vector<int>{0});
    // 30000 would pay for the prize again, so the card is locked by the claim and not by a lack of
    // mints.
    Player().SetMints(30000);
    EXPECT_EQ(w.CalcState(w.prizes[0]), State::Claimed);
    EXPECT_FALSE(Usable(0));
    EXPECT_TRUE(driver.IsVisible(Card(0) + "/Done"));
    EXPECT_FALSE(driver.IsVisible(Card(0) + "/Cost"));
    EXPECT_TRUE(driver.IsVisible("Root/OpenMints")) << "one prize is left";
}

TEST_F(MintsBattleWindowTest, BoostAndCarPrizesCountAsClaimedWhileTheBoostRunsOrTheCarIsOwned) {
    Player().SetMints(100);
    Player().ActivateX2Boost();
    CarSave owned;
    owned.id = "Hornet";
    Player().cars.push_back(owned);
    // 100 mints cover each cost of 10, so the states differ only through the running boost and the
    // owned Hornet.
    MintsBattleWindow& w =
        Build({Prize(Type::X2Boost, 10), Prize(Type::Car, 10, 0, 0, "Hornet"), Prize(Type::Car, 10, 0, 0, "Mule")});
    EXPECT_EQ(w.CalcState(w.prizes[0]), State::Claimed) << "never bought, but a boost runs";
    EXPECT_EQ(w.CalcState(w.prizes[1]), State::Claimed) << "bought elsewhere";
    EXPECT_EQ(w.CalcState(w.prizes[2]), State::CanClaim);

    ASSERT_TRUE(driver.Click(Card(2)));
    ASSERT_TRUE(driver.Click("Root/MintsBattle/Panel/BuyDialog/Panel/Confirm"));
    // The Hornet from the setup and the Mule just bought.
    EXPECT_EQ(StoredProfile()->cars.size(), 2u);
    EXPECT_EQ(w.CalcState(w.prizes[2]), State::Claimed);

    // Called directly, past the card that is now claimed: a car already owned is logged and not
    // added, so the count stays at 2.
    w.AddPlayerCar("Mule");
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Player already have car: (Mule)"));
    EXPECT_EQ(Player().cars.size(), 2u);
}

TEST_F(MintsBattleWindowTest, TheOpenButtonHidesOnceEveryPrizeIsBought) {
    // Marks the first of two equal prizes as bought before the window is built, which leaves one
    // purchase until the button must go.
    Player().mintBattleClaimedIndexes = {0};
    Player().SetMints(10);
    Build({Prize(Type::Currency, 10, 1), Prize(Type::Currency, 10, 1)});
    EXPECT_TRUE(driver.IsVisible("Root/OpenMints"));
    ASSERT_TRUE(driver.Click(Card(1)));
    ASSERT_TRUE(driver.Click("Root/MintsBattle/Panel/BuyDialog/Panel/Confirm"));
    // Find still returns the hidden button, and ActiveSelf shows that the button itself was
    // switched off rather than a parent.
    EXPECT_FALSE(driver.Find("Root/OpenMints")->ActiveSelf());
}

}  // namespace
}  // namespace baton::test
