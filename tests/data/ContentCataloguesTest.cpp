/*
 * Tests loading and saving catalogues as JSON files, then checks the content in the source tree.
 * The first tests write small files into a temporary directory to see how Load treats damage and
 * whether a saved catalogue survives a round trip. The ShippedContentTest fixture then loads every
 * real catalogue before each test, and its tests check value ranges, references between catalogues
 * and image files on disk. The last concern is the text itself: each file must equal what its
 * catalogue writes back.
 */
#include "data/ContentCatalogues.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "data/CatalogueFile.h"
#include "platform/core/LogCapture.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it.
    std::ofstream(file) << text;
}

TEST(ContentCataloguesTest, BrokenOrMissingFilesAreLoggedAndTheRestStillLoads) {
    engine::test::TempDir dir;
    WriteFile(CataloguePath(dir.Path(), "CarCosts"), R"({"costs":{"_keys":[{"_key":"Alpha","_value":100}]}})");
    WriteFile(CataloguePath(dir.Path(), "MapsConfig"), R"({"mapConfigs": {"_keys": [)");           // cut short
    WriteFile(CataloguePath(dir.Path(), "DailyChores"), R"({"chores":[{"choreType":"Drift"}]})");  // wrong type
    WriteFile(CataloguePath(dir.Path(), "GatchaConfig"), R"([1,2,3])");                            // not a record

    engine::LogCapture log;
    ContentCatalogues catalogues;
    // Load carries on after a failure and returns how many catalogues failed. Here six files are
    // missing and three are bad, which makes 9.
    int failures = catalogues.Load(dir.Path());

    EXPECT_EQ(failures, 9);  // ten catalogues, one good file
    EXPECT_EQ(catalogues.carCostsSo.costs["Alpha"], 100);
    EXPECT_EQ(catalogues.mapConfigsSo.mapConfigs.Count(), 0u);
    // A file that fails halfway must not leave a half-filled catalogue, so the chore whose type
    // could not be read is not in the list.
    EXPECT_TRUE(catalogues.dailyChoresSo.chores.empty());
    EXPECT_EQ(catalogues.gatchaPrizesSo.spinCosts, (std::vector<int>{200, 400}));  // fresh defaults kept
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "MapsConfig.json: JSON syntax"));
    // Enumerations are stored as numbers, so the string "Drift" is a type error, and the message
    // names the key to look for.
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "DailyChores.json: JSON key \"choreType\""));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "GatchaConfig.json"));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "CarConfig.json: no such file"));
}

TEST(ContentCataloguesTest, SavedCatalogueReadsBackTheSame) {
    engine::test::TempDir dir;
    MapConfigsSO maps;
    MapConfig harbor;
    harbor.lapsCount = 2;
    harbor.mapname = "Harbor Loop";
    maps.mapConfigs.Add("Harbor", harbor);
    fs::path file = CataloguePath(dir.Path(), MapConfigsSO::kFileName);
    // The test makes the directory before it calls SaveCatalogue.
    fs::create_directories(file.parent_path());

    ASSERT_TRUE(SaveCatalogue(file, maps));
    MapConfigsSO loaded;
    ASSERT_TRUE(LoadCatalogue(file, loaded));
    EXPECT_EQ(loaded.mapConfigs["Harbor"].lapsCount, 2);
    EXPECT_EQ(loaded.mapConfigs["Harbor"].mapname, "Harbor Loop");
    // No file with .tmp added to its name may be left beside the catalogue after a successful
    // save.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// --- The content that ships with the game. ---

class ShippedContentTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so no test sees another's changes. A fatal
    // failure here keeps the test body from running, so the bodies can rely on all catalogues
    // being loaded.
    void SetUp() override {
        const char* source = std::getenv("BATON_SOURCE_DIR");
        // This has to come before the path is built, because a path cannot be made from a null
        // pointer.
        ASSERT_NE(source, nullptr) << "BATON_SOURCE_DIR is set by the test runner";
        content = fs::path(source) / "content";
        // Captures what Load reports so that a failure message can show which file was at fault.
        engine::LogCapture log;
        ASSERT_EQ(catalogues.Load(content), 0) << testing::PrintToString(log.Lines());
    }

    // An id is a path below sprites without its extension: "cars/a" stands for
    // content/sprites/cars/a.png. It needs content to be set, which SetUp does.
    bool SpriteExists(const SpriteId& id) const { return fs::is_regular_file(content / "sprites" / (id + ".png")); }

    fs::path content;
    ContentCatalogues catalogues;
};

TEST_F(ShippedContentTest, CarsHavePlausibleDistinctTuningAcrossDriveTypesAndTiers) {
    const auto& cars = catalogues.carConfigSo.carConfigs;
    ASSERT_GE(cars.size(), 10u);
    std::set<std::string> ids;
    std::set<CarDriveType> drives;
    std::set<CarConfig::Rareness> tiers;
    // Cars may share a speed, a mass or a drive force, but not all three together; otherwise two
    // of them would collapse into one entry and the size check after the loop would fail.
    std::set<std::tuple<float, float, float>> tunings;
    for (const CarConfig& car : cars) {
        SCOPED_TRACE(car.id);
        // insert returns false in second when the id is already in the set.
        EXPECT_TRUE(ids.insert(car.id).second) << "duplicate id";
        EXPECT_GE(car.tuning.maxSpeedForward, 35);
        EXPECT_LE(car.tuning.maxSpeedForward, 80);
        EXPECT_GE(car.mass, 900);
        EXPECT_LE(car.mass, 2000);
        EXPECT_GT(car.tuning.maxDriveForce, 0);
        EXPECT_LE(car.tuning.maxDriveForce, 20000);
        EXPECT_GE(car.tuning.tireFriction, 1);
        EXPECT_LE(car.tuning.tireFriction, 2);
        EXPECT_GE(car.suspensionDistance, 0.1f);
        EXPECT_LE(car.suspensionDistance, 0.25f);
        EXPECT_GE(car.tuning.forceCurveShape, 0);
        EXPECT_LE(car.tuning.forceCurveShape, 1);
        EXPECT_GT(car.tuning.maxBrakeForce, 0);
        EXPECT_GT(car.tuning.maxSteerAngle, 0);
        drives.insert(car.driveType);
        tiers.insert(car.rareness);
        tunings.insert({car.tuning.maxSpeedForward, car.mass, car.tuning.maxDriveForce});
    }
    EXPECT_EQ(drives.size(), 3u);
    EXPECT_EQ(tiers.size(), 4u);
    EXPECT_EQ(tunings.size(), cars.size());
    // CreateFromSources rebuilds the cars from this list, so a car missing from it would vanish
    // the next time the command runs.
    EXPECT_EQ(catalogues.carConfigSo.sourceControllers.size(), cars.size());
}

TEST_F(ShippedContentTest, EveryCarHasAPriceNameIconModelAndWheels) {
    const auto& resources = catalogues.carResourcesSo;
    for (const CarConfig& car : catalogues.carConfigSo.carConfigs) {
        SCOPED_TRACE(car.id);
        // Fatal on purpose: the price is read by key on the next line. Likewise the two Find
        // results below are checked for null before the reference is used.
        ASSERT_TRUE(catalogues.carCostsSo.costs.ContainsKey(car.id));
        EXPECT_GT(catalogues.carCostsSo.costs[car.id], 0);
        EXPECT_FALSE(catalogues.nameConfigSo.IdToName(car.id).empty());
        // IdToName answers a missing id with a text starting "Name not found", which would pass
        // the check for an empty name. rfind with position 0 tests only the start of the string,
        // so 0 means that it has this prefix.
        EXPECT_NE(catalogues.nameConfigSo.IdToName(car.id).rfind("Name not found", 0), 0u);
        ASSERT_NE(catalogues.carIconsSo.Find(car.id), nullptr);
        ASSERT_NE(resources.Find(car.id), nullptr);
        EXPECT_FALSE(resources.Find(car.id)->reference.empty());
        EXPECT_EQ(car.defaultWheelId.rfind("Wheel_", 0), 0u);
        // Wheels are looked up in the same resource list as the cars, so each default wheel needs
        // an entry of its own there.
        ASSERT_NE(resources.Find(car.defaultWheelId), nullptr);
    }
    // The plane needs a model like any car but must stay out of the car list, so it is checked
    // apart from the loop above.
    const std::string& plane = catalogues.carConfigSo.planeId;
    ASSERT_FALSE(plane.empty());
    EXPECT_EQ(catalogues.carConfigSo.Find(plane), nullptr) << "the airplane must not be drawn as a race car";
    ASSERT_NE(resources.Find(plane), nullptr);
    EXPECT_FALSE(resources.Find(plane)->reference.empty());
}

TEST_F(ShippedContentTest, MapsCoverEverySwitchModeAndTheThreeStuntEvents) {
    const auto& maps = catalogues.mapConfigsSo.mapConfigs;
    const std::set<std::string> stunts = {"Stunt_LongJump", "Stunt_Bowling", "Stunt_Darts"};
    std::set<CarSwitchMode> modes;
    int online = 0;
    for (const auto& pair : maps.Pairs()) {
        SCOPED_TRACE(pair.Key());
        const MapConfig& map = pair.Value();
        EXPECT_FALSE(map.mapname.empty());
        EXPECT_GE(map.lapsCount, 1);
        EXPECT_GT(map.xpReward, 0);
        EXPECT_GT(map.moneyReward, 0);
        // An empty target is allowed; one that is set must be the id of a map in this catalogue.
        if (!map.unlockTargetId.empty()) {
            EXPECT_TRUE(maps.ContainsKey(map.unlockTargetId));
        }
        // Stunt maps have passed the checks above but count neither as online maps nor towards the
        // switch modes. Moving this line up would exempt them from the name, lap and reward checks
        // too.
        if (stunts.contains(pair.Key())) continue;
        ++online;
        modes.insert(map.carSwitchMode);
        // the extra cars of a race are drawn without repeats from the car catalogue
        EXPECT_LE(map.TotalLapsCount() - 1, static_cast<int>(catalogues.carConfigSo.carConfigs.size()));
    }
    EXPECT_GE(online, 4);
    EXPECT_EQ(modes.size(), 3u);
    for (const auto& stunt : stunts) EXPECT_TRUE(maps.ContainsKey(stunt)) << stunt;
    // Pairs lists the stored entries and Count the usable keys, so a repeated id would make the
    // first larger than the second.
    EXPECT_EQ(maps.Pairs().size(), maps.Count()) << "no duplicate or empty map ids";
}

TEST_F(ShippedContentTest, ChoresCoverTheKindsThatProgress) {
    const auto& chores = catalogues.dailyChoresSo.chores;
    ASSERT_GE(chores.size(), 10u);
    // This loop proves that each of the four kinds occurs; the loop after it proves that no other
    // kind does.
    for (auto kind : {DailyChoresTypes::CollectFlags, DailyChoresTypes::TotalAirborne, DailyChoresTypes::Drift,
                      DailyChoresTypes::Login}) {
        EXPECT_NE(catalogues.dailyChoresSo.Find(kind), nullptr) << static_cast<int>(kind);
    }
    for (const DailyChore& chore : chores) {
        SCOPED_TRACE(chore.description);
        // a kind nothing reports could never complete (or would be free with target 0)
        EXPECT_TRUE(chore.choreType == DailyChoresTypes::CollectFlags ||
                    chore.choreType == DailyChoresTypes::TotalAirborne || chore.choreType == DailyChoresTypes::Drift ||
                    chore.choreType == DailyChoresTypes::Login);
        EXPECT_GT(chore.targetValue, 0);
        EXPECT_NE(chore.description.find("[count]"), std::string::npos);
        // One kind of reward is enough, so the four are added up instead of being checked singly.
        EXPECT_GT(chore.xpPrize + chore.bpPrize + chore.mintsPrize + chore.dpPrize, 0);
    }
}

TEST_F(ShippedContentTest, GachaHasEveryPrizeTypeAndBoxPrices) {
    const auto& gacha = catalogues.gatchaPrizesSo;
    std::set<GatchaPrize::PrizeType> types;
    for (const GatchaPrize& prize : gacha.prizes) {
        types.insert(prize.prizeType);
        EXPECT_GT(prize.dropChance, 0);
        if (prize.prizeType == GatchaPrize::PrizeType::Car) {
            // Find searches the race cars only, so a car prize cannot name the plane or a wheel.
            EXPECT_NE(catalogues.carConfigSo.Find(prize.carID), nullptr) << prize.carID;
        }
        if (prize.prizeType == GatchaPrize::PrizeType::Money || prize.prizeType == GatchaPrize::PrizeType::Dp) {
            EXPECT_GT(prize.amount, 0);
        }
    }
    EXPECT_EQ(types.size(), 4u);
    // Fatal, because the next two lines index the list.
    ASSERT_EQ(gacha.spinCosts.size(), 2u);
    EXPECT_GT(gacha.spinCosts[0], 0);
    EXPECT_GT(gacha.spinCosts[1], 0);
}

// Takes any catalogue type that has a kFileName and can be written as JSON. It returns void
// because ASSERT_TRUE needs that; the assertion leaves only this helper, so the caller goes on to
// the next catalogue.
template <class T>
void ExpectCanonical(const fs::path& content, const T& catalogue) {
    std::string text, error;
    ASSERT_TRUE(ReadTextFile(CataloguePath(content, T::kFileName), text, error)) << error;
    // Unknown keys are ignored on load, so a misspelt key would silently keep its fresh value;
    // a file that reads back to the same text has no such key, and authoring commands leave
    // clean diffs.
    std::istringstream written(engine::json::Write(catalogue, true) + "\n"), stored(text);
    std::string want, got;
    // Goes line by line so that a failure names the place instead of printing two whole files. It
    // stops at the first difference, since one inserted line would make all later lines differ as
    // well.
    for (int line = 1; std::getline(written, want); ++line) {
        if (!std::getline(stored, got) || got != want) {
            ADD_FAILURE() << T::kFileName << ".json line " << line << ": \"" << got << "\", written back as \"" << want
                          << "\"";
            return;
        }
    }
    // The loop ends with the written text, so extra lines at the end of the stored file are only
    // noticed here.
    EXPECT_FALSE(std::getline(stored, got)) << T::kFileName << ".json has more lines than written back";
}

TEST_F(ShippedContentTest, FilesAreExactlyWhatTheirCataloguesWriteBack) {
    // The catalogues are listed by hand, all ten that Load reads; a new one needs its own line
    // here to be covered.
    ExpectCanonical(content, catalogues.carConfigSo);
    ExpectCanonical(content, catalogues.carCostsSo);
    ExpectCanonical(content, catalogues.carIconsSo);
    ExpectCanonical(content, catalogues.carResourcesSo);
    ExpectCanonical(content, catalogues.nameConfigSo);
    ExpectCanonical(content, catalogues.carSpecsComparisonDataSo);
    ExpectCanonical(content, catalogues.dailyChoresSo);
    ExpectCanonical(content, catalogues.gatchaPrizesSo);
    ExpectCanonical(content, catalogues.mapConfigsSo);
    ExpectCanonical(content, catalogues.plLvlSpritesConfigSo);
}

// Levels are zero-based indexes into the sprite lists, so level 23 needs 24 entries. With fewer,
// the getters would clamp and the top levels would quietly share the last image.
TEST_F(ShippedContentTest, LevelSpritesCoverEveryReachableLevel) {
    // the largest experience value gives level 23
    EXPECT_GE(catalogues.plLvlSpritesConfigSo.iconSprites.size(), 24u);
    EXPECT_GE(catalogues.plLvlSpritesConfigSo.bgSprites.size(), 24u);
}

TEST_F(ShippedContentTest, EveryImageTheCataloguesNameExists) {
    // A copy, because ids from the other catalogues are appended to it.
    std::vector<SpriteId> named = catalogues.plLvlSpritesConfigSo.iconSprites;
    named.insert(named.end(), catalogues.plLvlSpritesConfigSo.bgSprites.begin(),
                 catalogues.plLvlSpritesConfigSo.bgSprites.end());
    const CarIconsSO& icons = catalogues.carIconsSo;
    named.push_back(icons.standardSprite);
    named.insert(named.end(), icons.sourceSprites.begin(), icons.sourceSprites.end());
    for (const CarIconsHolder& h : icons.carIcons) {
        // All eight icons of every car must name an image, including those that no icon command
        // has filled yet.
        named.insert(named.end(), {h.shopIcon, h.garageIcon, h.auctionIcon, h.saleIcon, h.specialOfferIcon,
                                   h.gatchaIcon, h.prizeIcon, h.boxPrizeIcon});
    }
    for (const GatchaPrize& prize : catalogues.gatchaPrizesSo.prizes) named.push_back(prize.iconSprite);
    // The expectation is not fatal, so one run reports every missing image.
    for (const SpriteId& id : named) EXPECT_TRUE(SpriteExists(id)) << "missing sprite \"" << id << "\"";
}

}  // namespace
}  // namespace baton
