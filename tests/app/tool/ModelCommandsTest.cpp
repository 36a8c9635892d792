/*
 * Runs `models generate` in-process on a small catalogue in a temporary folder, then reads the
 * written glTF files back and checks their nodes, meshes and materials. The fixture saves the
 * catalogue before each of its tests, Run() turns the command's outcome into an exit code, and
 * Read() loads one result. The test outside the fixture generates from the repository's own
 * content instead, so it needs BATON_SOURCE_DIR in the environment.
 */
#include "app/tool/ModelCommands.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/CarConfigSO.h"
#include "data/CatalogueFile.h"
#include "platform/assets/GltfReader.h"
#include "platform/assets/ModelAsset.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

class ModelCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CarConfigSO cars;
        for (const char* id : {"Alpha", "Bravo", "Charlie"}) {
            CarConfig c;
            c.id = id;
            // "Alpha" gets "Alpha_Wheels", which the first test expects to find as
            // wheels/Alpha_Wheels.gltf.
            c.defaultWheelId = std::string(id) + "_Wheels";
            cars.carConfigs.push_back(c);
        }
        cars.planeId = "Plane";
        fs::create_directories(content.Path() / "catalogues");
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the generator never
        // runs on a catalogue that was not saved.
        ASSERT_TRUE(TrySaveCatalogue(CataloguePath(content.Path(), CarConfigSO::kFileName), cars, error)) << error;
    }

    // Returns 0 when parsing ends without a CLI error, otherwise that error's exit code. The
    // command does its work inside parse(), so the files are there on return; a second call in the
    // same test writes to the same output folder.
    int Run() {
        CLI::App app("baton-tool");
        AddModelCommands(app);
        std::vector<std::string> args{"models", "generate",         "--content", content.Path().string(),
                                      "--out",  out.Path().string()};
        // CLI11's vector overload takes the arguments last first, so "models" has to end up at the
        // back.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        try {
            app.parse(reversed);
        } catch (const CLI::Error& e) {
            return e.get_exit_code();
        }
        return 0;
    }

    // A failed read is recorded but does not stop the test, so callers must check the pointer
    // before using it.
    std::shared_ptr<engine::ModelAsset> Read(const fs::path& rel) {
        std::string error;
        auto m = engine::ReadGltf(out.Path() / rel, error);
        EXPECT_TRUE(m) << rel << ": " << error;
        return m;
    }

    // Counts the nodes whose name starts with the prefix and an underscore: for "Hood", "Hood_1"
    // counts but a plain "Hood" does not. rfind with position 0 matches at the start of the name
    // only.
    static int Count(const engine::ModelAsset& m, const std::string& prefix) {
        int n = 0;
        for (const auto& node : m.nodes) n += node.name.rfind(prefix + "_", 0) == 0;
        return n;
    }

    engine::test::TempDir content, out;
};

TEST_F(ModelCommandsTest, WritesADistinctRiggedCarPerCatalogueEntryWheelsAndThePlane) {
    ASSERT_EQ(Run(), 0);
    std::vector<int> spoilerCounts, frBumperCounts;
    std::vector<float> lengths;
    for (const char* id : {"Alpha", "Bravo", "Charlie"}) {
        auto car = Read(fs::path("cars") / (std::string(id) + ".gltf"));
        ASSERT_TRUE(car);
        EXPECT_EQ(car->nodes[car->roots.at(0)].name, id);
        for (const char* holder : {"WheelHolder_FL", "WheelHolder_FR", "WheelHolder_RL", "WheelHolder_RR"})
            EXPECT_GE(car->FindNode(holder), 0) << id << " " << holder;
        for (const char* kind : {"FrBumper", "BkBumper", "Skirt", "Hood", "FrLights", "BkLights", "Spoiler", "Exhaust"})
            EXPECT_GE(Count(*car, kind), 1) << id << " " << kind;
        frBumperCounts.push_back(Count(*car, "FrBumper"));
        // Goes from the "Body" node to its mesh index to the mesh. A missing node gives a negative
        // index, which at() turns into an exception instead of a bad read.
        auto body = car->meshes.at(car->nodes.at(car->FindNode("Body")).mesh);
        lengths.push_back(body->LocalBounds().extents.z);
        EXPECT_EQ(car->meshMaterials.at(0).at(0)->Shading(), engine::ShadingModel::CarPaint);
    }
    // The indexes follow the loop above: 0 is Alpha, 1 Bravo, 2 Charlie.
    EXPECT_NE(frBumperCounts[0], frBumperCounts[2]) << "part counts differ between models";
    EXPECT_NE(lengths[0], lengths[1]);
    for (const char* wheel : {"Wheel_0", "Wheel_9", "Alpha_Wheels"}) {
        auto w = Read(fs::path("wheels") / (std::string(wheel) + ".gltf"));
        ASSERT_TRUE(w);
        // Radius 0.5 so fitting can scale by collider radius / half height.
        EXPECT_NEAR(w->meshes.at(0)->LocalBounds().extents.y, 0.5f, 1e-3f) << wheel;
    }
    EXPECT_TRUE(Read("cars/Plane.gltf"));
}

TEST_F(ModelCommandsTest, SameCatalogueGivesTheSameFiles) {
    ASSERT_EQ(Run(), 0);
    std::ifstream first(out.Path() / "cars" / "Bravo.gltf");
    // Read into memory before the second run, which writes to the same path.
    std::string a((std::istreambuf_iterator<char>(first)), {});
    ASSERT_EQ(Run(), 0);
    std::ifstream second(out.Path() / "cars" / "Bravo.gltf");
    std::string b((std::istreambuf_iterator<char>(second)), {});
    // Two unreadable files would both give an empty string and compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

// A file that cannot be opened gives an empty string, so a missing committed model shows up as a
// mismatch.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The default models are committed under content/models; regenerating them from
// the committed catalogues must give the same bytes, so a generator change
// without `baton-tool models generate --content content --out content/models`
// shows up here.
TEST(CommittedModels, MatchWhatTheGeneratorWritesForTheCommittedCatalogues) {
    const char* src = std::getenv("BATON_SOURCE_DIR");
    // Has to stop the test here, as a path cannot be built from a null pointer.
    ASSERT_NE(src, nullptr);
    fs::path content = fs::path(src) / "content";
    engine::test::TempDir out;
    CLI::App app("baton-tool");
    AddModelCommands(app);
    std::vector<std::string> args{"models", "generate", "--content", content.string(), "--out", out.Path().string()};
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.Path())) {
        if (!entry.is_regular_file()) continue;
        // The path below the output folder, such as cars/Bravo.gltf, is looked up again under
        // content/models.
        fs::path rel = fs::relative(entry.path(), out.Path());
        EXPECT_EQ(Slurp(entry.path()), Slurp(content / "models" / rel)) << rel << " is stale";
        ++files;
    }
    // If nothing was generated, the loop would compare nothing and the test would pass.
    EXPECT_GT(files, 0);
}

TEST_F(ModelCommandsTest, MissingCatalogueFails) {
    // The content folder itself stays, so the missing catalogue is what makes the run fail.
    fs::remove_all(content.Path() / "catalogues");
    EXPECT_NE(Run(), 0);
}

}  // namespace
}  // namespace baton
