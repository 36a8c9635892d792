// The gacha played headless: the draw, the boxes and their prices, buying runs of
// spins, the wheel stopping on the prize, the four kinds of prize, and the won
// cars taken or sold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "data/ContentCatalogues.h"
#include "live/GachaDrawPool.h"
#include "live/GachaMainWindow.h"
#include "live/GachaPrizesWindow.h"
#include "live/GachaSpinWindow.h"
#include "live/GachaWindowsBuilder.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Random.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollSnapList.h"
#include "platform/ui/Toggle.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

using Type = GatchaPrize::PrizeType;
// Ends in a slash so that child paths can be appended. Each use wraps it in std::string, because
// two C strings cannot be joined with +.
constexpr const char* kSpin = "Root/GachaSpin/";

// The meaning of `amount` depends on the kind: it is the sum for Money and Dp, while the boost and
// car cases pass 0. `car` matters only for Type::Car.
GatchaPrize Prize(Type type, int amount, float chance, std::string car = "") {
    GatchaPrize p;
    p.prizeType = type;
    p.amount = amount;
    p.dropChance = chance;
    p.carID = std::move(car);
    return p;
}

TEST(GachaDrawPool, APrizeHasOneEntryPerThousandthOfItsChanceRoundedUp) {
    // The chance is a weight, not a share of one, so values above 1 are allowed. 0.2 gives 200
    // entries, and 0.0004 would be 0.4 of an entry and is rounded up to 1, so a rare prize stays
    // possible.
    EXPECT_EQ(GachaDrawPool::EntriesFor(0.2f), 200);
    EXPECT_EQ(GachaDrawPool::EntriesFor(0.0004f), 1);
    EXPECT_EQ(GachaDrawPool::EntriesFor(5.0f), 5000);
    EXPECT_EQ(GachaDrawPool::EntriesFor(0.0f), 0);
    EXPECT_EQ(GachaDrawPool::EntriesFor(-1.0f), 0);
    // A thousand times this chance is far beyond the range of an int, so the result has to be
    // capped before it is converted.
    EXPECT_EQ(GachaDrawPool::EntriesFor(1.0e12f), GachaDrawPool::kMaxEntries) << "counted, never listed";
}

TEST(GachaDrawPool, APrizeWithoutChanceIsNeverDrawnAndAnEmptyPoolDrawsNothing) {
    engine::Random::Seed(7);
    GachaDrawPool pool({Prize(Type::Money, 1, 0.0f), Prize(Type::Dp, 1, 0.001f), Prize(Type::Money, 1, -2.0f),
                        Prize(Type::X2Boost, 0, 0.003f)});
    // The four prizes contribute 0, 1, 0 and 3 entries.
    EXPECT_EQ(pool.Size(), 4);
    std::set<int> drawn;
    // Draw returns an index into the prize list as it was passed in, zero chances included, so
    // only 1 and 3 may appear. Index 1 holds one entry in four, and the fixed seed makes the 400
    // draws repeatable.
    for (int i = 0; i < 400; ++i) drawn.insert(*pool.Draw());
    EXPECT_EQ(drawn, (std::set<int>{1, 3}));
    engine::LogCapture log;
    EXPECT_EQ(GachaDrawPool({Prize(Type::Money, 1, 0.0f)}).Draw(), std::nullopt);
    EXPECT_TRUE(log.Contains("Gacha pool is empty"));
}

class GachaTest : public MenuTest {
protected:
    GachaTest() {
        // The content is read from the source tree when the variable is set, and otherwise from
        // the working directory.
        const char* source = std::getenv("BATON_SOURCE_DIR");
        catalogues.Load(std::filesystem::path(source ? source : ".") / "content");
        // Set after Load, so the prices the tests calculate with do not depend on the content
        // files: 50 for the silver box, 120 for the gold one.
        catalogues.gatchaPrizesSo.spinCosts = {50, 120};
        // An odd price makes the rounding of a half-price sale visible.
        catalogues.carCostsSo.costs.Set("Sparrow", 25001);
        engine::AnalyticsService::SetSink(events);
    }
    // The sink is global, so it is put back before the next test can report into this one's list.
    ~GachaTest() override { engine::AnalyticsService::ResetSink(); }

    /// The gacha over `prizes` in a manager, for a profile with `dp` hard money; the front
    /// window is open (so a spin costs 50 DP).
    void Open(std::vector<GatchaPrize> prizes, int dp) {
        // The prizes and the profile are both in place before the windows are built over them. The
        // manager then needs every window registered before Init, and opening the main window last
        // sets the price of a spin.
        catalogues.gatchaPrizesSo.prizes = std::move(prizes);
        PlayerSave& p = LoadProfile();
        p.SetHardMoney(dp);
        // Saves the balance as well, so that the stored profile starts from the same DP as the
        // live one.
        EXPECT_TRUE(p.SavePlayer());
        gacha = BuildGachaWindows(canvas, catalogues);
        manager = gacha.main->GetGameObject().AddComponent<WindowManager>();
        manager->Register(WindowID::GachaMain, *gacha.main);
        manager->Register(WindowID::GachaSpin, *gacha.spin);
        manager->Register(WindowID::GachaPrizes, *gacha.prizes);
        manager->Init({});
        manager->Open(WindowID::GachaMain, true);
    }
    void OpenSpin(bool instant) {
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on and reports
        // its own failures too.
        ASSERT_TRUE(driver.Click("Root/GachaMain/Panel/Spin"));
        gacha.spin->instantToggle->SetIsOn(instant);
    }
    bool Usable(const std::string& path) { return driver.Find<engine::ui::Button>(path)->Interactable(); }
    std::string PrizeText() { return driver.Text(std::string(kSpin) + "MoneyPrize/Panel/Text"); }

    ContentCatalogues catalogues;
    GachaWindows gacha;
    WindowManager* manager = nullptr;
    std::shared_ptr<engine::MemoryAnalyticsSink> events = std::make_shared<engine::MemoryAnalyticsSink>();
};

TEST_F(GachaTest, TheBoxesAlternateAndEachSetsThePriceOfASpin) {
    Open({Prize(Type::Money, 500, 1.0f)}, 0);
    EXPECT_EQ(driver.Text("Root/GachaMain/Panel/BoxName"), "Silver box");
    EXPECT_EQ(driver.Text("Root/GachaMain/Panel/SpinPrice"), "50 DP");
    ASSERT_TRUE(driver.Click("Root/GachaMain/Panel/NextBox"));
    EXPECT_EQ(driver.Text("Root/GachaMain/Panel/SpinPrice"), "120 DP");
    EXPECT_EQ(GachaSpinWindow::spinCost, 120);
    // Gives the strip time to finish sliding before its position is compared.
    world.RunFor(2.0);
    EXPECT_EQ(gacha.main->boxContent->OffsetMin(), gacha.main->goldPos) << "the strip slid to the gold box";
    ASSERT_TRUE(driver.Click("Root/GachaMain/Panel/NextBox"));
    EXPECT_EQ(driver.Text("Root/GachaMain/Panel/BoxName"), "Silver box");
    // With two boxes, the second press wraps round to the first, and the static price that the
    // spin window uses follows it back.
    EXPECT_EQ(GachaSpinWindow::spinCost, 50);
}

TEST_F(GachaTest, ARunCostsTheInstantCostPlusEverySpin) {
    Open({Prize(Type::Money, 500, 1.0f)}, 0);
    // Variants 0 to 3 buy 1, 2, 3 and 5 spins. At 50 DP a spin plus a flat 10 the costs are 60,
    // 110, 160 and 10 + 5 * 50 = 260.
    for (auto [k, cost] : {std::pair{0, 60}, {1, 110}, {2, 160}, {3, 260}})
        EXPECT_EQ(gacha.spin->TotalSpinCost(k), cost);
}

TEST_F(GachaTest, FiveSpinsWithExactlyEnoughDpArePaidAndGrantedInOneSaveThenShownOneByOne) {
    // 260 DP is the exact price of five spins, so the check for enough money must accept equality
    // and leave 0.
    Open({Prize(Type::Money, 15000, 1.0f)}, 260);
    OpenSpin(true);
    EXPECT_TRUE(Usable(std::string(kSpin) + "Panel/Spin3"));
    ASSERT_TRUE(driver.Click(std::string(kSpin) + "Panel/Spin3"));
    // No frame has run since the click, so payment and all five prizes must have been stored
    // inside the click itself. Leaving the game during the dialogs then loses nothing.
    auto stored = StoredProfile();
    EXPECT_EQ(stored->HardMoney(), 0);
    EXPECT_EQ(stored->SoftMoney(), 5 * 15000) << "nothing won can be lost once paid";
    // One event covers the whole run, not one per spin.
    EXPECT_EQ(events->Names(), (std::vector<std::string>{"spinGacha"}));
    for (int shown = 0; shown < 5; ++shown) {
        // Each prize needs a frame to show its dialog, and the next one appears only after
        // Confirm. Back stays disabled until the fifth is confirmed.
        world.RunFrames(1);
        ASSERT_TRUE(driver.IsVisible(std::string(kSpin) + "MoneyPrize/Panel/Confirm")) << "prize " << shown;
        EXPECT_EQ(PrizeText(), "You got $15,000");
        EXPECT_FALSE(Usable(std::string(kSpin) + "Panel/Back")) << "the run cannot be left";
        ASSERT_TRUE(driver.Click(std::string(kSpin) + "MoneyPrize/Panel/Confirm"));
    }
    world.RunFrames(2);
    EXPECT_FALSE(gacha.spin->IsSpinning());
    EXPECT_FALSE(driver.IsVisible(std::string(kSpin) + "MoneyPrize/Panel"));
    EXPECT_TRUE(Usable(std::string(kSpin) + "Panel/Back"));
}

TEST_F(GachaTest, TooLittleDpBuysNothing) {
    // One DP below the 60 that a single spin costs.
    Open({Prize(Type::Money, 500, 1.0f)}, 59);
    OpenSpin(true);
    EXPECT_FALSE(Usable(std::string(kSpin) + "Panel/Spin0"));
    // Calls the handler directly, past the disabled button, to show that it checks the balance
    // itself and neither charges, grants nor reports anything.
    gacha.spin->OnStartSpin(0);
    EXPECT_EQ(PlayerSave::Instance()->HardMoney(), 59);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 0);
    EXPECT_TRUE(events->Names().empty());
}

TEST_F(GachaTest, TheWheelSpinsSlowsDownAndStopsOnTheDrawnPrize) {
    // Only index 2 has a chance, so the result is certain without a fixed seed. The other four
    // still take up places on the wheel, which makes stopping at panel 2 a real check.
    Open({Prize(Type::Money, 1, 0.0f), Prize(Type::Dp, 1, 0.0f), Prize(Type::Dp, 250, 1.0f),
          Prize(Type::X2Boost, 0, 0.0f), Prize(Type::Money, 2, 0.0f)},
         60);
    OpenSpin(false);
    ASSERT_TRUE(driver.Click(std::string(kSpin) + "Panel/Spin0"));
    world.RunFor(1.0);
    EXPECT_GT(std::abs(gacha.spin->scrollSnap->Velocity().x), 1000.0f) << "spinning at full speed";
    EXPECT_FALSE(driver.IsVisible(std::string(kSpin) + "MoneyPrize/Panel"));
    // The dialog may open only after the wheel has come to rest; the 30 seconds are a limit, not
    // the expected duration.
    ASSERT_TRUE(world.RunUntil([&] { return driver.IsVisible(std::string(kSpin) + "MoneyPrize/Panel"); }, 30.0));
    EXPECT_EQ(gacha.spin->scrollSnap->NearestPanel(), 2);
    EXPECT_EQ(PrizeText(), "You got 250 DP");
    // The 60 DP were spent on the spin, so the balance is 60 - 60 + 250.
    EXPECT_EQ(PlayerSave::Instance()->HardMoney(), 250);
}

struct KindCase {
    GatchaPrize prize;
    std::string text;  ///< empty: "You got " and the car's display name
    // A plain function pointer is enough because the lambdas capture nothing. The test applies it
    // to both the live and the stored profile, so it must read only the profile it is given.
    bool (*granted)(const PlayerSave&);
};

class GachaPrizeKinds : public GachaTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GachaPrizeKinds, ThePrizeIsGrantedStoredAndNamedInItsDialog) {
    const KindCase& c = GetParam();
    Open({c.prize}, 60);
    OpenSpin(true);
    ASSERT_TRUE(driver.Click(std::string(kSpin) + "Panel/Spin0"));
    world.RunFrames(1);
    // Cars have a dialog of their own, while the other three kinds share one. The car's name is
    // looked up at run time because the catalogues are not loaded yet when the cases are listed.
    const bool car = c.prize.prizeType == Type::Car;
    const std::string dialog = std::string(kSpin) + (car ? "CarPrize" : "MoneyPrize") + "/Panel/";
    ASSERT_TRUE(driver.IsVisible(dialog + "Confirm"));
    EXPECT_EQ(driver.Text(dialog + "Text"),
              car ? "You got " + catalogues.nameConfigSo.IdToName(c.prize.carID) : c.text);
    EXPECT_TRUE(c.granted(*PlayerSave::Instance()));
    EXPECT_TRUE(c.granted(*StoredProfile()));
}

INSTANTIATE_TEST_SUITE_P(All, GachaPrizeKinds,
                         ::testing::Values(KindCase{Prize(Type::Money, 0, 1.0f), "You got $",
                                                    [](const PlayerSave& p) { return p.SoftMoney() == 0; }},
                                           KindCase{Prize(Type::Dp, 250, 1.0f), "You got 250 DP",
                                                    [](const PlayerSave& p) { return p.HardMoney() == 250; }},
                                           KindCase{Prize(Type::X2Boost, 0, 1.0f), "You got X2 Boost",
                                                    [](const PlayerSave& p) { return p.X2BoostIsActive(); }},
                                           KindCase{Prize(Type::Car, 0, 1.0f, "Sparrow"), "", [](const PlayerSave& p) {
                                                        // A won car goes to the waiting list and not into
                                                        // the garage; the player decides later whether to
                                                        // take or sell it.
                                                        return p.unclaimedPrizeCars ==
                                                                   std::vector<std::string>{"Sparrow"} &&
                                                               p.cars.empty();
                                                    }}));

class GachaPrizesTest : public GachaTest {
protected:
    /// The won-cars window open for a profile waiting on `won` and owning `owned`.
    void OpenPrizes(const std::vector<std::string>& won, const std::vector<std::string>& owned = {}) {
        // Open loads the profile, so it has to come first; the cars are then added, saved and only
        // afterwards shown by opening the prizes window.
        Open({Prize(Type::Money, 1, 1.0f)}, 0);
        auto p = PlayerSave::Instance();
        for (const std::string& id : won) p->AddUnclaimedPrizeCar(id);
        for (const std::string& id : owned) {
            CarSave car;
            car.id = id;
            p->cars.push_back(car);
        }
        ASSERT_TRUE(p->SavePlayer());
        ASSERT_TRUE(driver.Click("Root/GachaMain/Panel/Prizes"));
    }
    static constexpr const char* kDialog = "Root/GachaPrizes/PrizeDialog/Panel/";
    // Selects the car and presses a choice in its dialog. If the first click fails, the second is
    // not tried, and a disabled button makes the result false.
    bool Choose(const std::string& id, int variant) {
        return driver.Click("Root/GachaPrizes/Panel/List/Content/" + id + "/Select") &&
               driver.Click(std::string(kDialog) + "Variant" + std::to_string(variant));
    }
};

TEST_F(GachaPrizesTest, AWonCarIsTakenIntoTheGarageOrSoldForHalfItsPrice) {
    OpenPrizes({"Sparrow", "Mule"});
    ASSERT_TRUE(driver.Click("Root/GachaPrizes/Panel/List/Content/Sparrow/Select"));
    EXPECT_EQ(driver.Text(std::string(kDialog) + "Text"),
              "What do you want to do with \"" + catalogues.nameConfigSo.IdToName("Sparrow") + "\"?");
    EXPECT_EQ(driver.Text(std::string(kDialog) + "Variant1"), "Sell for $12,500");
    ASSERT_TRUE(driver.Click(std::string(kDialog) + "Variant1"));
    ASSERT_TRUE(Choose("Mule", GachaPrizesWindow::Take));
    auto stored = StoredProfile();
    // The remainder is dropped, so 25001 pays 12500, the same sum the button promised.
    EXPECT_EQ(stored->SoftMoney(), 12500) << "25001 / 2, whole-number division";
    ASSERT_EQ(stored->cars.size(), 1u);
    EXPECT_EQ(stored->cars[0].id, "Mule");
    EXPECT_TRUE(stored->unclaimedPrizeCars.empty());
    EXPECT_FALSE(driver.IsVisible("Root/GachaPrizes/Panel/List/Content/Mule")) << "the list is rebuilt";
}

TEST_F(GachaPrizesTest, AWonCarThePlayerOwnsCanOnlyBeSold) {
    OpenPrizes({"Sparrow"}, {"Sparrow"});
    // The selection opens the dialog, but Take is disabled for a car already in the garage. The
    // dialog stays open, and the sale further down uses it without selecting again.
    EXPECT_FALSE(Choose("Sparrow", GachaPrizesWindow::Take));
    // Calls the handler past the disabled button; it must refuse by itself, log the reason and
    // keep the won car for selling.
    gacha.prizes->OnChooseCarModal(GachaPrizesWindow::Take);
    EXPECT_EQ(PlayerSave::Instance()->cars.size(), 1u) << "no second record of the same car";
    EXPECT_TRUE(log.Contains("Player already have car: (Sparrow)"));
    ASSERT_TRUE(driver.Click(std::string(kDialog) + "Variant1"));
    EXPECT_EQ(StoredProfile()->SoftMoney(), 12500);
    EXPECT_TRUE(StoredProfile()->unclaimedPrizeCars.empty());
}

TEST_F(GachaPrizesTest, AnUnclaimedPrizeCarWaitsAcrossARestart) {
    Open({Prize(Type::Car, 0, 1.0f, "Mule")}, 60);
    OpenSpin(true);
    ASSERT_TRUE(driver.Click(std::string(kSpin) + "Panel/Spin0"));
    // The prize dialog was never confirmed, so the car can only be here because the spin had
    // already saved it.
    PlayerSave::LoadPlayer();  // the game starts again: the profile is read from the store
    EXPECT_EQ(PlayerSave::Instance()->unclaimedPrizeCars, (std::vector<std::string>{"Mule"}));
    // Rebuilds the list from the profile just loaded. The prizes window has not been opened, so
    // the check asks whether the entry exists, not whether it is visible.
    gacha.prizes->UpdateButtons();
    EXPECT_NE(driver.Find("Root/GachaPrizes/Panel/List/Content/Mule"), nullptr);
}

}  // namespace
}  // namespace baton::test
