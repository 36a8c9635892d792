// The upgrade screen: what each option costs and changes, the preview and the buy
// button, buying (stored at once), and the part buttons a model shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/CarConfigSO.h"
#include "data/ContentCatalogues.h"
#include "menus/CarPropUpgradeButton.h"
#include "menus/PartUpdateButtonHolder.h"
#include "menus/PartsUpgradeWindow.h"
#include "menus/PartsUpgradeWindowBuilder.h"
#include "menus/UpgradeOption.h"
#include "menus/framework/WindowManager.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "tests/support/menus/MenuTestFixture.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"

namespace baton::test {
namespace {

// Checks the upgrade screen in two layers: the free functions that price an option and write it
// into a car configuration, then the built window, driven by clicks on widget paths. The window
// tests start with Open, which saves a profile, builds the window, registers it with a manager and
// opens it. From then on a chosen option changes newCfg, the previewed car, while curCfg is the
// car as it stands; a confirmed purchase brings curCfg up to date. Results are read from the
// window, the live profile and StoredProfile, so Open has to run before any helper that uses the
// window.
constexpr const char* kOptions = "Root/PartsUpgrade/Panel/Options/";
constexpr const char* kEngine = "Root/PartsUpgrade/Panel/Options/Internal/Content/Area/Engine/Content/";
constexpr const char* kBuy = "Root/PartsUpgrade/Panel/Buy";
constexpr int kPrice = 10000;

TEST(UpgradeOption, PricesAreShareOfTheCarPriceTruncated) {
    struct Case {
        int price;
        CarPropTarget target;
        int level;
        int cost;
    };
    // Options outside the priced ones still get a number: Wheel -1 costs the same 700 as Wheel 3,
    // while Power 4 and Skirt -1 cost the whole car price. The last row pins truncation: Speed 0
    // is a tenth of the price, so 12345 gives 1234.5 and must become 1234, where rounding half up
    // would give 1235.
    for (const Case& c :
         {Case{kPrice, CarPropTarget::Speed, 0, 1000}, Case{kPrice, CarPropTarget::Speed, 3, 1800},
          Case{kPrice, CarPropTarget::Suspension, 1, 1300}, Case{kPrice, CarPropTarget::Spoiler, 2, 900},
          Case{kPrice, CarPropTarget::FrBumper, 0, 400}, Case{kPrice, CarPropTarget::Wheel, 3, 700},
          Case{kPrice, CarPropTarget::Wheel, -1, 700}, Case{kPrice, CarPropTarget::HSV, 0, 500},
          Case{kPrice, CarPropTarget::ColorPreset, 0, 1700}, Case{kPrice, CarPropTarget::Power, 4, kPrice},
          Case{kPrice, CarPropTarget::Skirt, -1, kPrice}, Case{12345, CarPropTarget::Speed, 0, 1234}}) {
        // All rows share one expectation, so the trace is what tells which target and level
        // failed.
        SCOPED_TRACE(CarPropTargetName(c.target) + " " + std::to_string(c.level));
        EXPECT_EQ(UpgradeCost(c.price, c.target, c.level), c.cost);
    }
    EXPECT_EQ(UpgradeCost(kPrice, CarPropTarget::None, 0), std::nullopt) << "None is no option";
}

TEST(UpgradeOption, AnOptionSetsItsOwnFieldOnly) {
    CarConfig cfg;
    cfg.defaultWheelId = "Wheel_0";
    ASSERT_TRUE(ApplyUpgradeOption(cfg, CarPropTarget::Handling, 2));
    ASSERT_TRUE(ApplyUpgradeOption(cfg, CarPropTarget::BkLights, 1));
    ASSERT_TRUE(ApplyUpgradeOption(cfg, CarPropTarget::Wheel, 3));
    // Comparing the whole struct also catches a stray write to another level: three options were
    // applied, but only Handling belongs to the levels.
    EXPECT_EQ(cfg.levels, (CarUpgradeLevels{.handling = 2}));
    EXPECT_EQ(cfg.look.bkLightsIndex, 1);
    // The wheel option is stored as an id made from its level, so 3 becomes "Wheel_3", unlike the
    // lights, which keep a plain index.
    EXPECT_EQ(cfg.look.wheelId, "Wheel_3");
    ASSERT_TRUE(ApplyUpgradeOption(cfg, CarPropTarget::Wheel, -1));
    EXPECT_EQ(cfg.look.wheelId, "Wheel_0") << "-1 is the car's own wheels";
    const CarConfig before = cfg;
    for (CarPropTarget refused : {CarPropTarget::HSV, CarPropTarget::ColorPreset, CarPropTarget::None}) {
        EXPECT_FALSE(ApplyUpgradeOption(cfg, refused, 1));
    }
    // The refused calls must leave no trace; both configurations are turned into saves because
    // IsSame compares saves.
    EXPECT_TRUE(CarSave::IsSame(CarSave::CarSaveFromConfig(cfg), CarSave::CarSaveFromConfig(before)));
}

// Loads the catalogues from the content directory but overrides the price of the test car, so
// expected costs follow from kPrice. Nothing is opened in the constructor, because each test
// chooses its own money and ownership through Open.
class UpgradeTest : public MenuTest {
protected:
    UpgradeTest() {
        // Without the variable the content directory is looked up under the current working
        // directory.
        const char* source = std::getenv("BATON_SOURCE_DIR");
        catalogues.Load(std::filesystem::path(source ? source : ".") / "content");
        catalogues.carCostsSo.costs.Set(kCar, kPrice);
        engine::AnalyticsService::SetSink(events);
    }
    // The sink is installed through a static call and would otherwise stay in place after this
    // test, so it is put back here.
    ~UpgradeTest() override { engine::AnalyticsService::ResetSink(); }

    /// A profile with `money` owning and driving the car, and the screen open on it.
    PartsUpgradeWindow& Open(int money, bool owned = true) {
        PlayerSave& p = LoadProfile();
        p.SetSoftMoney(money);
        // With owned false the selected id below names a car that is not in the profile's list,
        // which is the case ACarMissingFromTheProfileCannotBeUpgraded needs.
        if (owned) {
            CarSave car;
            car.id = kCar;
            p.cars.push_back(car);
        }
        p.SetSelectedCarId(kCar);
        // Saving before the window is built gives StoredProfile a known starting state, so later
        // differences come from the purchase.
        EXPECT_TRUE(p.SavePlayer());
        window = &BuildPartsUpgradeWindow(canvas, catalogues);
        manager = window->GetGameObject().AddComponent<WindowManager>();
        manager->Register(WindowID::PartsUpgrade, *window);
        manager->Init({});
        manager->Open(WindowID::PartsUpgrade, true);
        return *window;
    }
    // The level buttons sit under the Internal tab, so that tab is clicked first. A failed ASSERT
    // returns from this helper only; the calling test continues.
    void ChooseEngineLevel(int level) {
        ASSERT_TRUE(driver.Click("Root/PartsUpgrade/Panel/Tabs/Internal"));
        ASSERT_TRUE(driver.Click(std::string(kEngine) + "Level" + std::to_string(level)));
    }
    engine::ui::Slider& Hue() {
        return *driver.Find<engine::ui::Slider>(std::string(kOptions) + "Color/Content/Area/Paint/Content/Hue");
    }
    bool BuyUsable() { return driver.Find<engine::ui::Button>(kBuy)->Interactable(); }

    static constexpr const char* kCar = "Pebble";
    ContentCatalogues catalogues;
    PartsUpgradeWindow* window = nullptr;
    WindowManager* manager = nullptr;
    // Declared last but ready in time: default member initialisers run before the constructor
    // body, which hands this sink to the service.
    std::shared_ptr<engine::MemoryAnalyticsSink> events = std::make_shared<engine::MemoryAnalyticsSink>();
};

TEST_F(UpgradeTest, OpensOnThePaintWithNothingToBuy) {
    Open(kPrice);
    EXPECT_TRUE(driver.IsVisible(std::string(kOptions) + "Color/Content/Area/Paint/Content/Hue"));
    EXPECT_EQ(driver.Text(kBuy), "Buy");
    EXPECT_FALSE(BuyUsable());
}

TEST_F(UpgradeTest, AnEngineLevelIsPreviewedPricedBoughtAndStoredAtOnce) {
    Open(kPrice);
    ChooseEngineLevel(3);
    EXPECT_EQ(driver.Text(kBuy), "Buy 1800");
    // Stops the test here if there is no preview, since the next line dereferences it.
    ASSERT_TRUE(window->newCfg);
    EXPECT_GT(window->newCfg->MaxDriveForce(), window->curCfg.MaxDriveForce()) << "the bars compare the two";
    ASSERT_TRUE(driver.Click(kBuy));
    EXPECT_EQ(driver.Text("Root/PartsUpgrade/UpgradeDialog/Panel/Text"), "Upgrade Power for $1800");
    ASSERT_TRUE(driver.Click("Root/PartsUpgrade/UpgradeDialog/Panel/Confirm"));
    // No save is called after the confirmation, so the 8200 left from 10000 - 1800 and the new
    // level show that the purchase itself stored the profile.
    auto stored = StoredProfile();
    EXPECT_EQ(stored->SoftMoney(), kPrice - 1800);
    EXPECT_EQ(stored->cars.at(0).levels.power, 3);
    EXPECT_EQ(window->curCfg.levels.power, 3);
    EXPECT_FALSE(BuyUsable()) << "the car has it now";
    EXPECT_EQ(driver.Text(kBuy), "Buy 1800");
    // The list must match exactly, so one purchase sends one event, named after car and target,
    // and neither the preview nor opening the dialog sends any.
    EXPECT_EQ(events->Names(), (std::vector<std::string>{"tuneChanged_Pebble_Power"}));
}

TEST_F(UpgradeTest, TheOptionTheCarHasCannotBeBoughtButShowsItsPrice) {
    Open(kPrice);
    // Open stores a save with nothing but its id set, so level 0 is what the car already has.
    ChooseEngineLevel(0);
    EXPECT_EQ(driver.Text(kBuy), "Buy 1000");
    EXPECT_FALSE(BuyUsable());
}

TEST_F(UpgradeTest, PaintIsPricedWhileItDiffersAndMovingBackMakesItTheSame) {
    Open(kPrice);
    // The saved hue is 0, so 0.4 is a real change and costs the 500 listed for HSV in the price
    // table.
    Hue().SetValue(0.4f);
    EXPECT_EQ(driver.Text(kBuy), "Buy 500");
    EXPECT_TRUE(BuyUsable());
    EXPECT_FLOAT_EQ(window->newCfg->look.colorHsv.x, 0.4f);
    Hue().SetValue(0.0f);
    EXPECT_FALSE(BuyUsable()) << "back at the saved colour";
}

TEST_F(UpgradeTest, ExactlyThePriceLeavesNothingAndTooLittleChangesNothing) {
    Open(1800);
    ChooseEngineLevel(3);
    // The confirmation handler is called directly, without the dialog. Having exactly 1800 for an
    // 1800 option must be enough, which pins the comparison at its limit.
    window->OnBuyConfirm(true);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 0);
    ChooseEngineLevel(2);
    EXPECT_FALSE(BuyUsable());
    // The disabled button would block a click, so calling the handler shows that it refuses by
    // itself: level 3 and the balance of 0 both stay.
    window->OnBuyConfirm(true);
    EXPECT_EQ(PlayerSave::Instance()->cars.at(0).levels.power, 3);
    EXPECT_EQ(StoredProfile()->SoftMoney(), 0);
    EXPECT_TRUE(log.Contains("Upgrade refused for (Pebble)"));
}

TEST_F(UpgradeTest, AnotherSubCategoryDropsThePreview) {
    Open(kPrice);
    ChooseEngineLevel(2);
    ASSERT_TRUE(driver.Click(std::string(kOptions) + "Internal/Content/Tabs/Brakes"));
    EXPECT_EQ(driver.Text(kBuy), "Buy");
    EXPECT_FALSE(BuyUsable());
    // The preview is not emptied but set back to the current car, so newCfg still holds a value
    // that can be compared.
    EXPECT_TRUE(
        CarSave::IsSame(CarSave::CarSaveFromConfig(*window->newCfg), CarSave::CarSaveFromConfig(window->curCfg)));
}

TEST_F(UpgradeTest, TheConfirmationNamesTheTarget) {
    Open(kPrice);
    ASSERT_TRUE(driver.Click("Root/PartsUpgrade/Panel/Tabs/Exterior"));
    ASSERT_TRUE(driver.Click(std::string(kOptions) + "Exterior/Content/Tabs/FrontBumper"));
    ASSERT_TRUE(driver.Click(std::string(kOptions) + "Exterior/Content/Area/FrontBumper/Content/Variant0"));
    EXPECT_EQ(window->ConfirmText(), "Upgrade FrBumper for $400");
}

TEST_F(UpgradeTest, ACarMissingFromTheProfileCannotBeUpgraded) {
    Open(kPrice, false);
    EXPECT_TRUE(log.Contains("Save not found"));
    ChooseEngineLevel(3);
    // The selected car has no save to upgrade, so even a direct confirmation must not take the
    // money.
    window->OnBuyConfirm(true);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), kPrice);
}

TEST_F(UpgradeTest, EveryOfferedSuspensionLevelKeepsTravelOnEveryCar) {
    Open(kPrice);
    int levels = 0;
    for (PartUpdateButtonHolder* holder : window->partUpdateButtonsHolders) {
        for (CarPropUpgradeButton* b : holder->upgradeButtons) {
            if (b->Target() != CarPropTarget::Suspension) continue;
            ++levels;
            // Iterates by value on purpose: the level is written into a copy, and the catalogue
            // keeps its own cars unchanged.
            for (CarConfig car : catalogues.carConfigSo.carConfigs) {
                car.levels.suspension = b->level;
                // More than 30% of the car's base suspension travel has to remain at each offered
                // level.
                EXPECT_GT(car.SuspensionDistance(), 0.3f * car.suspensionDistance) << car.id << " " << b->level;
            }
        }
    }
    // Guards against an empty pass: if no suspension button were found, the loops above would
    // check nothing and still succeed.
    EXPECT_EQ(levels, 4);
}

TEST_F(UpgradeTest, AModelShowsOnlyThePartButtonsItHasVariantsFor) {
    Open(kPrice);
    engine::GameObject* model = world.Scene().CreateObject("Model");
    auto& helper = *model->AddComponent<CarConfigApplyHelper>();
    // Two spoilers on the model mean that Variant0 and Variant1 are on offer and Variant2 onwards
    // is hidden.
    for (int i = 0; i < 2; ++i)
        helper.tuningPartsApply.spoilers.push_back(world.Scene().CreateObject("Spoiler")->Handle());
    // Hands the hand-made model straight to the window's callback, so no real car has to be
    // loaded.
    window->OnBlueprintReady(model);
    const std::string spoilers = std::string(kOptions) + "Exterior/Content/Area/Spoiler/Content/Variant";
    ASSERT_TRUE(driver.Click("Root/PartsUpgrade/Panel/Tabs/Exterior"));
    EXPECT_TRUE(driver.IsVisible(spoilers + "1"));
    EXPECT_FALSE(driver.IsVisible(spoilers + "2"));
    EXPECT_FALSE(driver.IsVisible(spoilers + "3"));
    ASSERT_TRUE(driver.Click(std::string(kOptions) + "Exterior/Content/Tabs/Hood"));
    EXPECT_FALSE(driver.IsVisible(std::string(kOptions) + "Exterior/Content/Area/Hood/Content/Variant0"))
        << "a model without hoods offers none";
    ASSERT_TRUE(driver.Click("Root/PartsUpgrade/Panel/Tabs/Wheels"));
    EXPECT_TRUE(driver.IsVisible(std::string(kOptions) + "Wheels/Content/Sets/Wheel9"))
        << "wheels are not counted on the model (-1): every set is offered";
}

TEST_F(UpgradeTest, TheChosenOptionIsMarkedAndTheOthersGreyed) {
    Open(kPrice);
    ChooseEngineLevel(1);
    // The caption colour is what shows greying: red is 1 for the chosen level and 0.5 for another,
    // so one channel is enough to compare.
    auto caption = [&](int level) {
        return driver.Find<engine::ui::Label>(std::string(kEngine) + "Level" + std::to_string(level) + "/Text")
            ->GetColor();
    };
    EXPECT_TRUE(driver.IsVisible(std::string(kEngine) + "Level1/Selected"));
    EXPECT_FALSE(driver.IsVisible(std::string(kEngine) + "Level2/Selected"));
    EXPECT_EQ(caption(1).r, 1.0f);
    EXPECT_EQ(caption(2).r, 0.5f);
}

}  // namespace
}  // namespace baton::test
