// The garage economy played in a real window under Xvfb, from a fresh profile: the
// first car, money from the developer panel, then lobby -> car shop -> buy a car ->
// the lobby shows it -> upgrade: an engine level and a paint -> the garage shows the
// new look with its bars moved -> gacha -> buy and spin until a car is won -> the car
// taken -> the day's chores with the login one claimed. Pictures of the shop, the
// upgrade screen's paint tab, the wheel, the won cars and the chores are kept in
// build/artifacts; the stored profile must hold exactly what was bought and won and
// the money left.
//
// The outer test re-runs this binary under xvfb-run; the inner one (which needs the
// display) does the work and is skipped when run on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/C.h"
#include "data/CarConfigSO.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "data/PrefsHelper.h"
#include "live/GachaSpinWindow.h"
#include "menus/CarStatsComparisonUI.h"
#include "menus/CarStatsFillUI.h"
#include "menus/GarageWindow.h"
#include "menus/LobbyWindow.h"
#include "menus/PartsUpgradeWindow.h"
#include "menus/UpgradeOption.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Random.h"
#include "platform/render/Image.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"
#include "tests/app/menu/MenuInWindow.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() { return fs::path(BATON_TEST_BINARY_DIR) / "economy-screenshots"; }
constexpr const char* kShots[] = {"CarShop.png", "PartsUpgrade.png", "GachaSpin.png", "GachaPrizes.png",
                                  "DailyChores.png"};
constexpr const char* kBought = "Drifter";
constexpr const char* kUpgrade = "Menu/PartsUpgrade/Panel/";
constexpr const char* kSpin = "Menu/GachaSpin/";
constexpr int kDeveloperMoney = 500000000;  // the developer panel's "Money"
constexpr int kDeveloperDp = 1000;          // per press of its "HardMoney"

class EconomyPath {
public:
    EconomyPath() : menu(ShotDir()) { catalogues.Load(fs::path(BATON_TEST_SOURCE_DIR) / "content"); }

    engine::Scene& Scene() { return *menu.scenes.ActiveScene(); }
    template <class T>
    T& Window(const char* object) {
        return *Scene().Find(object)->GetComponent<T>();
    }
    bool StandShowsACar(const char* stand) {
        return menu.RunUntil([&] { return Scene().Find(stand)->GetTransform().ChildCount() > 0; });
    }
    int Price(const std::string& id) { return *catalogues.carCostsSo.costs.TryGetValue(id); }
    bool Click(const std::string& path) {
        const bool clicked = ui.Click(path);
        menu.Run(3);
        return clicked;
    }

    test::MenuInWindow menu;
    engine::ui::UiDriver ui;
    ContentCatalogues catalogues;
    /// What the path bought and won, for the profile at the end.
    int softSpent = 0, softWon = 0, dpSpent = 0, dpWon = 0;
    std::vector<std::string> carsWon;
};

void FirstCarAndMoney(EconomyPath& p) {
    p.menu.Run(30);
    ASSERT_TRUE(p.Click("Menu/FirstCar/Panel/Select"));
    ASSERT_TRUE(p.Click("Menu/Developer/Money"));
    ASSERT_TRUE(p.Click("Menu/Developer/HardMoney"));
    ASSERT_TRUE(p.Click("Menu/Developer/HardMoney"));
    p.ui.Find("Menu/Developer")->SetActive(false);  // done with it: it would cover the windows' right side
}

void BuyACar(EconomyPath& p) {
    ASSERT_TRUE(p.Click("Menu/Lobby/Panel/CarShop"));
    ASSERT_TRUE(p.Click(std::string("Menu/CarShop/Panel/List/Content/") + kBought + "/Select"));
    ASSERT_TRUE(p.StandShowsACar("World/LobbyStand"));
    p.menu.Run(20, kShots[0]);
    EXPECT_EQ(p.ui.Text("Menu/CarShop/Panel/Buy"), "Buy " + std::to_string(p.Price(kBought)));
    ASSERT_TRUE(p.Click("Menu/CarShop/Panel/Buy"));
    ASSERT_TRUE(p.Click("Menu/CarShop/BuyDialog/Panel/Confirm"));
    p.softSpent += p.Price(kBought);
    EXPECT_FALSE(p.ui.IsVisible(std::string("Menu/CarShop/Panel/List/Content/") + kBought)) << "no longer offered";
    ASSERT_TRUE(p.Click("Menu/CarShop/Panel/Back"));
    EXPECT_EQ(p.Window<LobbyWindow>("Menu/Lobby").displayCarModule.CurId(), kBought) << "the lobby shows it";
    EXPECT_TRUE(p.StandShowsACar("World/LobbyStand"));
}

glm::vec3 UpgradeEngineAndPaint(EconomyPath& p) {
    const std::string engineLevels = std::string(kUpgrade) + "Options/Internal/Content/Area/Engine/Content/";
    EXPECT_TRUE(p.Click("Menu/Lobby/Panel/PartsUpgrade"));
    EXPECT_TRUE(p.Click(std::string(kUpgrade) + "Tabs/Internal"));
    EXPECT_TRUE(p.Click(engineLevels + "Level3"));
    EXPECT_TRUE(p.Click(std::string(kUpgrade) + "Buy"));
    EXPECT_TRUE(p.Click("Menu/PartsUpgrade/UpgradeDialog/Panel/Confirm"));
    p.softSpent += *UpgradeCost(p.Price(kBought), CarPropTarget::Power, 3);
    EXPECT_TRUE(p.Click(std::string(kUpgrade) + "Tabs/Color"));
    // Pressed in the middle (half a turn of hue), then dragged back a little: a plainly other colour.
    EXPECT_TRUE(p.ui.Drag(std::string(kUpgrade) + "Options/Color/Content/Area/Paint/Content/Hue", {-40.0f, 0.0f}));
    p.menu.Run(20, kShots[1]);
    EXPECT_EQ(p.ui.Text(std::string(kUpgrade) + "Buy"),
              "Buy " + std::to_string(*UpgradeCost(p.Price(kBought), CarPropTarget::HSV, 0)));
    EXPECT_TRUE(p.Click(std::string(kUpgrade) + "Buy"));
    EXPECT_TRUE(p.Click("Menu/PartsUpgrade/UpgradeDialog/Panel/Confirm"));
    p.softSpent += *UpgradeCost(p.Price(kBought), CarPropTarget::HSV, 0);
    const glm::vec3 paint = p.Window<PartsUpgradeWindow>("Menu/PartsUpgrade").curCfg.look.colorHsv;
    EXPECT_GT(paint.x, 0.05f) << "the hue slider moved";
    EXPECT_TRUE(p.Click(std::string(kUpgrade) + "Back"));
    return paint;
}

void GarageShowsTheNewLook(EconomyPath& p, const glm::vec3& paint) {
    ASSERT_TRUE(p.Click("Menu/Lobby/Panel/Garage"));
    auto& garage = p.Window<GarageWindow>("Menu/Garage");
    ASSERT_TRUE(p.StandShowsACar("World/GarageStand"));
    EXPECT_EQ(garage.displayCarModule.carSave.levels.power, 3);
    EXPECT_EQ(garage.displayCarModule.carSave.look.colorHsv, paint);
    const CarConfig& stock = *p.catalogues.carConfigSo.Find(kBought);
    const float stockShare = stock.MaxDriveForce() / p.catalogues.carSpecsComparisonDataSo.powerMax;
    const float shown = garage.carStatsComparisonUI->powerFill->curBar->FillAmount();
    EXPECT_NEAR(shown, 1.6f * stockShare, 1e-4f) << "the power bar shows the engine level";
    ASSERT_TRUE(p.Click("Menu/Garage/Panel/Back"));
}

// Runs of one spin (the first one with the wheel turning) until a car the player does
// not own yet comes up; every prize is answered and counted.
void SpinForACar(EconomyPath& p) {
    auto& spin = p.Window<GachaSpinWindow>("Menu/GachaSpin");
    ASSERT_TRUE(p.Click("Menu/Lobby/Panel/Gacha"));
    ASSERT_TRUE(p.Click("Menu/GachaMain/Panel/Spin"));
    for (int run = 0; run < 8 && p.carsWon.empty(); ++run) {
        spin.instantToggle->SetIsOn(run > 0);
        ASSERT_TRUE(p.Click(std::string(kSpin) + "Panel/Spin0"));
        p.dpSpent += spin.TotalSpinCost(0);
        if (run == 0) p.menu.Run(90, kShots[2]);
        ASSERT_TRUE(p.menu.RunUntil(
            [&] { return !spin.IsSpinning() || spin.carPrizeModal.IsOpen() || spin.moneyPrizeModal.IsOpen(); }, 1200));
        const GatchaPrize won = spin.prize;
        const bool car = won.prizeType == GatchaPrize::PrizeType::Car;
        ASSERT_TRUE(p.Click(std::string(kSpin) + (car ? "CarPrize" : "MoneyPrize") + "/Panel/Confirm"));
        if (won.prizeType == GatchaPrize::PrizeType::Money) p.softWon += won.amount;
        if (won.prizeType == GatchaPrize::PrizeType::Dp) p.dpWon += won.amount;
        if (car) p.carsWon.push_back(won.carID);
    }
    ASSERT_FALSE(p.carsWon.empty()) << "no car in eight spins";
}

void TakeTheCar(EconomyPath& p) {
    const std::string& car = p.carsWon.front();
    ASSERT_TRUE(p.Click(std::string(kSpin) + "Panel/Prizes"));
    p.menu.Run(10, kShots[3]);
    ASSERT_TRUE(p.Click("Menu/GachaPrizes/Panel/List/Content/" + car + "/Select"));
    auto owned = PlayerSave::Instance()->cars;
    const bool have = std::any_of(owned.begin(), owned.end(), [&](const CarSave& c) { return c.id == car; });
    // A car already owned can only be sold (for half its price).
    ASSERT_TRUE(p.Click(std::string("Menu/GachaPrizes/PrizeDialog/Panel/") + (have ? "Variant1" : "Variant0")));
    if (have) {
        p.softWon += p.Price(car) / 2;
        p.carsWon.clear();
    }
    for (const char* back : {"Menu/GachaPrizes/Panel/Back", "Menu/GachaSpin/Panel/Back", "Menu/GachaMain/Panel/Back"})
        ASSERT_TRUE(p.Click(back));
}

void ClaimTheLoginChore(EconomyPath& p) {
    ASSERT_TRUE(p.Click("Menu/Lobby/Panel/Chores"));
    const auto& today = PlayerSave::Instance()->dailyChoresContainer.chores;
    ASSERT_EQ(today.size(), 4u) << "a fresh day's set";
    EXPECT_EQ(today[0].choreType, DailyChoresTypes::Login);
    EXPECT_GE(today[0].value, 1) << "this start of the game counts";
    p.menu.Run(10, kShots[4]);
    ASSERT_TRUE(p.Click("Menu/DailyChores/Panel/Rows/Chore0/Claim"));
    p.softWon += p.catalogues.dailyChoresSo.chores.front().bpPrize;
    ASSERT_TRUE(p.Click("Menu/DailyChores/Panel/Close"));
}

void ExpectTheStoredProfile(EconomyPath& p, const std::string& firstCar, const glm::vec3& paint) {
    std::string text, error;
    ASSERT_TRUE(PrefsHelper::LoadString(C::PlayerSavePrefsKey, text));
    auto stored = PlayerSave::FromJson(text, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->SoftMoney(), kDeveloperMoney - p.softSpent + p.softWon);
    EXPECT_EQ(stored->HardMoney(), 2 * kDeveloperDp - p.dpSpent + p.dpWon);
    std::vector<std::string> ids;
    for (const CarSave& c : stored->cars) ids.push_back(c.id);
    std::vector<std::string> expected = {firstCar, kBought};
    expected.insert(expected.end(), p.carsWon.begin(), p.carsWon.end());
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(stored->SelectedCarId(), kBought);
    EXPECT_EQ(stored->cars.at(1).levels, (CarUpgradeLevels{.power = 3}));
    EXPECT_EQ(stored->cars.at(1).look.colorHsv, paint);
    EXPECT_TRUE(stored->unclaimedPrizeCars.empty());
}

TEST(EconomyClickPath, InnerInAWindow) {
    if (!test::InXvfbChild()) GTEST_SKIP() << "run by EconomyClickPath.UnderXvfb";
    engine::SetDeveloperMode(true);
    engine::Random::Seed(20240101);  // the same draws every run
    EconomyPath p;
    ASSERT_TRUE(p.menu.Ok());
    FirstCarAndMoney(p);
    const std::string firstCar = PlayerSave::Instance()->SelectedCarId();
    BuyACar(p);
    const glm::vec3 paint = UpgradeEngineAndPaint(p);
    GarageShowsTheNewLook(p, paint);
    SpinForACar(p);
    TakeTheCar(p);
    ClaimTheLoginChore(p);
    ExpectTheStoredProfile(p, firstCar, paint);
    engine::SetDeveloperMode(std::nullopt);
    PlayerSave::ResetInstance();
}

TEST(EconomyClickPath, UnderXvfb) {
    if (!test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    fs::remove_all(ShotDir());
    ASSERT_EQ(test::RunUnderXvfb("EconomyClickPath.InnerInAWindow"), 0);
    test::KeepLitShots(ShotDir(), {std::begin(kShots), std::end(kShots)});
}

}  // namespace
}  // namespace baton
