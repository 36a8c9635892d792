/*
 * Exercises the catalogue objects in memory, without files: lookups by id, kind or level, and the
 * authoring commands that fill one list from another. The commands follow two policies. Car
 * configs, prices and names are rebuilt from their source, while icons and resources only gain
 * missing entries and keep what was edited by hand. Several tests run a command twice to prove
 * that a repeat adds nothing. Problems a command meets go to the log, which engine::LogCapture
 * lets the tests read.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CarConfigSO.h"
#include "data/CarCostsSO.h"
#include "data/CarIconsSO.h"
#include "data/CarResourcesSO.h"
#include "data/DailyChoresSO.h"
#include "data/MapConfig.h"
#include "data/NameConfigSO.h"
#include "data/PlLvlSpritesConfigSO.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"

namespace baton {
namespace {

CarIconsHolder Holder(const std::string& id, const SpriteId& shopIcon = "") {
    CarIconsHolder holder;
    holder.id = id;
    holder.shopIcon = shopIcon;
    return holder;
}

DailyChore Chore(DailyChoresTypes kind, int target) {
    DailyChore chore;
    chore.choreType = kind;
    chore.targetValue = target;
    return chore;
}

// Numbering starts at 1, so the entry at index i ends in i + 1.
std::vector<SpriteId> Numbered(const std::string& prefix, int count) {
    std::vector<SpriteId> ids;
    for (int i = 1; i <= count; ++i) ids.push_back(prefix + std::to_string(i));
    return ids;
}

TEST(PlLvlSpritesConfigSOTest, LevelsAreClampedToEachArray) {
    PlLvlSpritesConfigSO sprites;
    // The two arrays differ in length so that clamping one by the other's size would be noticed. A
    // level is a zero-based index: level 9 gives "icon10", and level 99 stops at "icon12" for
    // icons but at "bg10" for backgrounds.
    sprites.iconSprites = Numbered("icon", 12);
    sprites.bgSprites = Numbered("bg", 10);

    EXPECT_EQ(sprites.GetIcon(-3), "icon1");
    EXPECT_EQ(sprites.GetIcon(0), "icon1");
    EXPECT_EQ(sprites.GetIcon(9), "icon10");
    EXPECT_EQ(sprites.GetIcon(99), "icon12");
    EXPECT_EQ(sprites.GetBg(99), "bg10");
    EXPECT_EQ(sprites.GetBg(-1), "bg1");

    PlLvlSpritesConfigSO empty;
    EXPECT_EQ(empty.GetIcon(3), "");  // no images: nothing to show, never an out-of-range read
    EXPECT_EQ(empty.GetBg(0), "");
}

TEST(MapConfigTest, LegsAreTwiceTheLapsLessOne) {
    // The default of 5 comes from three laps, 2 * 3 - 1. One lap gives 2 * 1 - 1 = 1, so the
    // result is odd for any whole number of laps.
    EXPECT_EQ(MapConfig{}.TotalLapsCount(), 5);
    MapConfig oneLap;
    oneLap.lapsCount = 1;
    EXPECT_EQ(oneLap.TotalLapsCount(), 1);
}

TEST(CarConfigSOTest, CreateFromSourcesRebuildsTheListFromTheStandardConfig) {
    CarConfigSO so;
    so.standardConfig.mass = 1500;
    so.standardConfig.tuning.maxSpeedForward = 50;
    so.sourceControllers = {"Alpha", "Beta"};
    // These three blank entries must be gone afterwards: the command replaces the list instead of
    // adding to it.
    so.carConfigs.resize(3);

    so.CreateFromSources();
    so.CreateFromSources();

    ASSERT_EQ(so.carConfigs.size(), 2u);
    EXPECT_EQ(so.carConfigs[0].id, "Alpha");
    EXPECT_EQ(so.carConfigs[1].id, "Beta");
    EXPECT_EQ(so.carConfigs[1].mass, 1500);
    EXPECT_EQ(so.carConfigs[1].tuning.maxSpeedForward, 50);
    EXPECT_EQ(so.standardConfig.id, "");  // the template itself is not renamed
    // Find returns a pointer into carConfigs itself, so running the command again or resizing the
    // list can leave an earlier result dangling.
    EXPECT_EQ(so.Find("Beta"), &so.carConfigs[1]);
    EXPECT_EQ(so.Find("Gamma"), nullptr);
}

TEST(CarCostsSOTest, CreateFromSourcesReplacesThePricesWithPlaceholders) {
    // A fixed seed makes the drawn prices, and with them the count of distinct ones below, the
    // same on each run.
    engine::Random::Seed(7);
    CarCostsSO so;
    so.costs.Add("Old", 5);
    for (int i = 0; i < 200; ++i) so.sourceControllers.push_back("Car" + std::to_string(i));
    so.sourceControllers.push_back("Car0");

    engine::LogCapture log;
    so.CreateFromSources();

    EXPECT_EQ(so.costs.Count(), 200u);
    // The pair list is checked besides the count, because the repeated "Car0" could otherwise stay
    // behind as a 201st pair while the count of keys still read 200.
    EXPECT_EQ(so.costs.Pairs().size(), 200u);
    EXPECT_FALSE(so.costs.ContainsKey("Old"));
    std::set<int> distinct;
    for (const auto& [id, price] : so.costs) {
        EXPECT_GE(price, 100);
        EXPECT_LE(price, 1999);
        distinct.insert(price);
    }
    // The range 100 to 1999 has 1900 values, so 200 even draws collide only now and then; 100
    // leaves a wide margin.
    EXPECT_GT(distinct.size(), 100u);   // drawn, not one constant
    EXPECT_TRUE(log.Contains("Car0"));  // the duplicate source is reported, not a crash
}

TEST(CarIconsSOTest, CreateFromSourcesAddsOnlyMissingHolders) {
    CarIconsSO so;
    so.standardSprite = "cars/placeholder";
    so.carIcons.push_back(Holder("Alpha", "cars/custom"));
    so.sourceControllers = {"Alpha", "Beta"};

    so.CreateFromSources();
    // The second run finds both ids present. It must neither append "Beta" again nor put the
    // placeholder over Alpha's custom icon.
    so.CreateFromSources();

    ASSERT_EQ(so.carIcons.size(), 2u);
    EXPECT_EQ(so.carIcons[0].shopIcon, "cars/custom");
    EXPECT_EQ(so.carIcons[1].id, "Beta");
    EXPECT_EQ(so.carIcons[1].shopIcon, "cars/placeholder");
    EXPECT_EQ(so.Find("Beta"), &so.carIcons[1]);
}

// Pairs a command with the fields it may write, as pointers to members, so that one loop can run
// every command and inspect every field. filled is a list because the auction command writes three
// icons at once.
struct IconCommand {
    const char* name;
    void (CarIconsSO::*run)();
    std::vector<SpriteId CarIconsHolder::*> filled;
};

TEST(CarIconsSOTest, ApplyCommandsFillTheirIconsFromTheImageNamedAfterTheCar) {
    const std::vector<IconCommand> commands = {
        {"ApplyGarageIcons", &CarIconsSO::ApplyGarageIcons, {&CarIconsHolder::garageIcon}},
        {"ApplyCarShopIcons", &CarIconsSO::ApplyCarShopIcons, {&CarIconsHolder::shopIcon}},
        {"ApplyCarAuctionSAleSpecialOfferIcons",
         &CarIconsSO::ApplyCarAuctionSAleSpecialOfferIcons,
         {&CarIconsHolder::auctionIcon, &CarIconsHolder::saleIcon, &CarIconsHolder::specialOfferIcon}},
        {"ApplyCarGatchaIcons", &CarIconsSO::ApplyCarGatchaIcons, {&CarIconsHolder::gatchaIcon}},
        {"ApplyBoxGatchaIcons", &CarIconsSO::ApplyBoxGatchaIcons, {&CarIconsHolder::boxPrizeIcon}},
    };
    // prizeIcon is in this list but in no command's list, so the loop checks that all five
    // commands leave it alone.
    const std::vector<SpriteId CarIconsHolder::*> all = {
        &CarIconsHolder::shopIcon,  &CarIconsHolder::garageIcon,       &CarIconsHolder::auctionIcon,
        &CarIconsHolder::saleIcon,  &CarIconsHolder::specialOfferIcon, &CarIconsHolder::gatchaIcon,
        &CarIconsHolder::prizeIcon, &CarIconsHolder::boxPrizeIcon,
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        CarIconsSO so;
        // "Alphabet" must not match "Alpha"; of two images named Alpha the first wins
        so.sourceSprites = {"garage/Alphabet", "garage/Alpha", "shop/Alpha"};
        so.carIcons.push_back(Holder("Alpha"));
        CarIconsHolder lonely = Holder("Lonely");
        // Every field starts as "old" so that a command clearing the icons of a car without an
        // image would be caught.
        for (auto field : all) lonely.*field = "old";
        so.carIcons.push_back(lonely);

        engine::LogCapture log;
        (so.*command.run)();

        for (auto field : all) {
            // For ApplyCarShopIcons, shopIcon becomes "garage/Alpha" and the other seven fields
            // stay empty. The folder plays no part in the match, so even the shop command takes
            // the garage image, which comes first.
            bool filled = std::find(command.filled.begin(), command.filled.end(), field) != command.filled.end();
            EXPECT_EQ(so.carIcons[0].*field, filled ? "garage/Alpha" : "");
            EXPECT_EQ(so.carIcons[1].*field, "old");
        }
        // The whole log is compared: one line per car without an image, even for the command that
        // fills three fields.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Icon Lonely not found"});
    }
}

TEST(CarResourcesSOTest, CreateFromSourcesKeepsExistingEntries) {
    CarResourcesSO so;
    so.carResources.push_back(CarResource{"Alpha", "cars/Alpha"});
    so.sourceControllers = {"Alpha", "Beta"};

    so.CreateFromSources();
    so.CreateFromSources();

    ASSERT_EQ(so.carResources.size(), 2u);
    EXPECT_EQ(so.carResources[0].reference, "cars/Alpha");
    EXPECT_EQ(so.carResources[1].id, "Beta");
    // A new entry gets only its id; unlike the icons there is no placeholder, so the reference
    // stays empty until someone fills it in.
    EXPECT_EQ(so.carResources[1].reference, "");
    EXPECT_EQ(so.Find("Beta"), &so.carResources[1]);
}

TEST(NameConfigSOTest, IdToNameTellsAnEmptyNameFromAMissingOne) {
    NameConfigSO so;
    so.nameConfigs.Add("Alpha", "Alpha GT");
    so.nameConfigs.Add("Blank", "");

    EXPECT_EQ(so.IdToName("Alpha"), "Alpha GT");
    EXPECT_EQ(so.IdToName("Blank"), "");
    // A missing id yields a readable text, not an empty string, so callers cannot detect it with
    // empty().
    EXPECT_EQ(so.IdToName("Ghost"), "Name not found Ghost");
}

TEST(NameConfigSOTest, CreateFromCostsListsEveryPricedCarWithAnEmptyName) {
    CarCostsSO costs;
    costs.costs.Add("Alpha", 100);
    costs.costs.Add("Beta", 200);
    NameConfigSO so;
    so.nameConfigs.Add("Old", "Old name");

    engine::LogCapture log;
    so.CreateFromCosts();  // no cost table yet: reported, nothing changed
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "no car cost table"));
    EXPECT_EQ(so.IdToName("Old"), "Old name");

    // so keeps a plain pointer to the table, which has to stay alive while the command runs.
    so.carCosts = &costs;
    so.CreateFromCosts();
    EXPECT_EQ(so.nameConfigs.Count(), 2u);
    EXPECT_EQ(so.IdToName("Alpha"), "");
    // The names are rebuilt from the price table, so a name whose car has no price is dropped.
    EXPECT_EQ(so.IdToName("Old"), "Name not found Old");
}

TEST(DailyChoresSOTest, FindGivesTheFirstChoreOfAKind) {
    DailyChoresSO so;
    so.chores = {Chore(DailyChoresTypes::Drift, 1), Chore(DailyChoresTypes::Login, 2),
                 Chore(DailyChoresTypes::Drift, 3)};
    ASSERT_NE(so.Find(DailyChoresTypes::Drift), nullptr);
    // Two Drift chores are listed, with targets 1 and 3; list order decides, so the first is
    // returned.
    EXPECT_EQ(so.Find(DailyChoresTypes::Drift)->targetValue, 1);
    EXPECT_EQ(so.Find(DailyChoresTypes::Darts), nullptr);
}

}  // namespace
}  // namespace baton
