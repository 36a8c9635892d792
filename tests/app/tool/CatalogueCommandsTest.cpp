/*
 * Runs the catalogue authoring commands in process against small catalogue files in a temp
 * directory. A test writes its input as JSON, runs one or more commands through a CLI11 app, then
 * loads the rewritten file or compares its bytes with those from before. The commands work on the
 * files alone, so several runs in one test build on each other. Failures are left to escape as
 * CLI11 exceptions, which the tests catch to check their type and exit code.
 */
#include "app/tool/CatalogueCommands.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CarCostsSO.h"
#include "data/CarIconsSO.h"
#include "data/CatalogueFile.h"
#include "data/NameConfigSO.h"
#include "platform/core/LogCapture.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

class CatalogueCommandsTest : public ::testing::Test {
protected:
    // An ofstream does not create missing directories, so without this the input files would
    // silently not be written.
    void SetUp() override { fs::create_directories(dir.Path() / "catalogues"); }

    /// Runs `baton-tool catalogue <args...> --content <temp dir>`.
    void Run(std::vector<std::string> args) {
        CLI::App app("baton-tool");
        AddCatalogueCommands(app, out);
        args.insert(args.begin(), "catalogue");
        args.push_back("--content");
        args.push_back(dir.Path().string());
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    }

    void Write(const char* name, const std::string& text) { std::ofstream(CataloguePath(dir.Path(), name)) << text; }
    std::string Read(const char* name) const {
        std::ifstream in(CataloguePath(dir.Path(), name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // T has to offer kFileName. The check is an EXPECT because gtest's ASSERT returns without a
    // value and so cannot be used in a function that returns one; after a failed load the caller
    // gets whatever the catalogue then holds.
    template <class T>
    T Load() const {
        T catalogue;
        std::string error;
        EXPECT_TRUE(TryLoadCatalogue(CataloguePath(dir.Path(), T::kFileName), catalogue, error)) << error;
        return catalogue;
    }

    engine::test::TempDir dir;
    // Collects the reports of every Run in a test, as it is not cleared between them.
    std::ostringstream out;
};

TEST_F(CatalogueCommandsTest, CommandRewritesTheCatalogueFileAndReports) {
    // Alpha already has a shop icon and must keep it. Beta is known only as a source, so it gets a
    // new entry with the standard sprite, and later a garage icon from the one sprite path that
    // ends in its id.
    Write("CarIcons", R"({"carIcons":[{"id":"Alpha","shopIcon":"cars/mine"}],"sourceControllers":["Alpha","Beta"],
                         "standardSprite":"cars/placeholder","sourceSprites":["cars/Beta"]})");

    Run({"CarIconsSO", "CreateFromSources"});
    Run({"CarIcons", "ApplyGarageIcons"});  // the file name works as the catalogue's name too

    auto icons = Load<CarIconsSO>();
    ASSERT_EQ(icons.carIcons.size(), 2u);
    EXPECT_EQ(icons.carIcons[0].shopIcon, "cars/mine");
    EXPECT_EQ(icons.carIcons[1].shopIcon, "cars/placeholder");
    EXPECT_EQ(icons.carIcons[1].garageIcon, "cars/Beta");
    EXPECT_NE(out.str().find("CarIconsSO.CreateFromSources: 2 holders"), std::string::npos) << out.str();
}

TEST_F(CatalogueCommandsTest, NamesAreCreatedFromTheCostsFile) {
    Write("CarCosts", R"({"costs":{"_keys":[{"_key":"Alpha","_value":100},{"_key":"Beta","_value":200}]}})");
    Write("NamesConfig", R"({"nameConfigs":{"_keys":[{"_key":"Old","_value":"Old name"}]}})");

    Run({"NameConfigSO", "CreateFromCosts"});

    auto names = Load<NameConfigSO>();
    EXPECT_EQ(names.nameConfigs.Count(), 2u);
    EXPECT_EQ(names.IdToName("Beta"), "");
    // The names are rebuilt from the costs and not merged into the old file: two costs give two
    // names, and an id without a cost is dropped.
    EXPECT_FALSE(names.nameConfigs.ContainsKey("Old"));
}

TEST_F(CatalogueCommandsTest, BrokenOrMissingFileFailsWithExitCodeTwoAndWritesNothing) {
    Write("CarCosts", R"({"costs":{"_keys":[{"_key":"Alpha","_value":"cheap"}]}})");
    const std::string before = Read("CarCosts");

    // The first catalogue exists but has text as a price, the second has no file at all. Both must
    // fail in the same way while loading, before anything is written.
    for (const char* catalogue : {"CarCostsSO", "CarConfigSO"}) {
        SCOPED_TRACE(catalogue);
        try {
            Run({catalogue, "CreateFromSources"});
            FAIL() << "expected a failure";
        } catch (const CLI::RuntimeError& e) {
            EXPECT_EQ(e.get_exit_code(), 2);
            EXPECT_NE(std::string(e.what()).find("Cannot load"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Read("CarCosts"), before);
    EXPECT_FALSE(fs::exists(CataloguePath(dir.Path(), "CarConfig")));
}

TEST_F(CatalogueCommandsTest, UnknownCatalogueOrCommandIsAUsageError) {
    // The costs file is valid on purpose. CLI11's RuntimeError, thrown when a file cannot be
    // loaded, is itself a ParseError, so a broken file would satisfy the checks below for the
    // wrong reason.
    Write("CarCosts", R"({"costs":{"_keys":[]}})");
    EXPECT_THROW(Run({"MapConfigsSO", "CreateFromSources"}), CLI::ParseError);
    // The command name is a real one, but it belongs to the icons catalogue and not to the costs.
    EXPECT_THROW(Run({"CarCostsSO", "ApplyGarageIcons"}), CLI::ParseError);
}

TEST_F(CatalogueCommandsTest, ShippedFilesAreInTheToolsOwnFormat) {
    // Commands that keep existing entries leave the shipped files byte for byte, so running an
    // authoring command on real content only shows the real changes in a diff.
    const fs::path shipped = fs::path(std::getenv("BATON_SOURCE_DIR")) / "content" / "catalogues";
    for (const char* name : {"CarIcons", "CarResources"})
        fs::copy_file(shipped / (std::string(name) + ".json"), CataloguePath(dir.Path(), name));
    // Taken before the first command, since the commands overwrite these copies.
    const std::string icons = Read("CarIcons"), resources = Read("CarResources");

    engine::LogCapture log;
    Run({"CarIconsSO", "CreateFromSources"});
    Run({"CarIconsSO", "ApplyCarShopIcons"});
    Run({"CarResourcesSO", "CreateFromSources"});

    EXPECT_EQ(Read("CarIcons"), icons);
    EXPECT_EQ(Read("CarResources"), resources);
    EXPECT_FALSE(log.Contains("not found"));
}

}  // namespace
}  // namespace baton
