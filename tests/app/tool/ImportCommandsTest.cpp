// baton-tool import materials|map on small scenery files: what is merged, set up, placed and
// reported, and that bad descriptions write nothing.
#include "app/tool/ImportCommands.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <fstream>
#include <set>

#include "platform/assets/GltfReader.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Image.h"
#include "platform/render/Primitives.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

// The list is taken by value and reversed in place, because CLI11 reads a vector from its end;
// "import" must be inserted at the front first to be read first. The command runs within parse, so
// its failures come out as the exception's exit code, and a normal return means 0.
int RunImport(std::vector<std::string> args) {
    CLI::App app("baton-tool");
    AddImportCommands(app);
    args.insert(args.begin(), "import");
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code();
    }
    return 0;
}

/// A model of one node per material name, each a box with that one material.
void WriteScenery(const fs::path& file, const std::vector<std::string>& materials) {
    // Node 0 is the root and the pieces are its children. Nodes, meshes and materials refer to
    // each other by index, so the order of the pushes below matters.
    engine::ModelAsset model;
    model.nodes.emplace_back().name = "Scenery";
    model.roots = {0};
    for (const std::string& m : materials) {
        // The size before the new node is added is the index it will get: the first piece becomes
        // node 1 with mesh 0. The push has to come before emplace_back, which also may move the
        // nodes, so the root is looked up by index each time.
        model.nodes[0].children.push_back(static_cast<int>(model.nodes.size()));
        engine::ModelNode& piece = model.nodes.emplace_back();
        piece.name = "Piece_" + m;
        piece.mesh = static_cast<int>(model.meshes.size());
        model.meshes.push_back(engine::primitives::Box({1, 1, 1}));
        // One list of materials per mesh, at the same index as the mesh itself.
        model.meshMaterials.push_back(
            {std::make_shared<engine::Material>(m, engine::ShadingModel::Unlit, glm::vec4(1))});
    }
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test goes on and then fails on the
    // missing file.
    ASSERT_TRUE(engine::WriteGltf(model, file, error)) << error;
}

// An unreadable file gives an empty set, which fails a comparison with the expected names. Being a
// set, it shows which names are left but not how many meshes use each.
std::set<std::string> MaterialNames(const fs::path& file) {
    std::string error;
    auto model = engine::ReadGltf(file, error);
    std::set<std::string> names;
    if (!model) return names;
    for (const auto& mesh : model->meshMaterials) {
        for (const auto& m : mesh) names.insert(m->Name());
    }
    return names;
}

class ImportCommandsTest : public ::testing::Test {
protected:
    fs::path At(const char* name) const { return dir.Path() / name; }
    void Write(const char* name, const std::string& text) const { std::ofstream(At(name)) << text; }

    engine::test::TempDir dir;
};

TEST_F(ImportCommandsTest, MaterialsMergeDuplicatesAndReportWhatWasSetUp) {
    // "Road" and "road.001" differ only in case and a numeric suffix, so they count as one
    // material and four become three, with the first spelling kept. The description's "road" and
    // the texture file "Road.png" have to match that same material.
    WriteScenery(At("scenery.gltf"), {"Road", "road.001", "Grass", "Rock"});
    Write("scenery.xml",
          "<Drawable><ShaderGroup><Shaders><Item><Parameters><Item name=\"DiffuseSampler\">road</Item>"
          "<Item name=\"specularIntensityMult\" x=\"0.4\"/></Parameters></Item></Shaders></ShaderGroup></Drawable>");
    fs::create_directories(At("textures"));
    engine::Image texel;
    texel.width = texel.height = 1;
    // One RGBA pixel, four bytes for the 1 x 1 size set above.
    texel.pixels = {90, 90, 90, 255};
    ASSERT_TRUE(texel.SavePng(At("textures") / "Road.png"));
    engine::LogCapture log;
    ASSERT_EQ(RunImport({"materials", "--model", At("scenery.gltf").string(), "--xml", At("scenery.xml").string(),
                         "--textures", At("textures").string(), "--out", At("out.gltf").string()}),
              0);
    EXPECT_TRUE(log.Contains("Materials: 4 before, 3 after merging, 1 set up from the descriptions, 1 textures"));
    EXPECT_TRUE(log.Contains("Done"));
    EXPECT_EQ(MaterialNames(At("out.gltf")), (std::set<std::string>{"Road", "Grass", "Rock"}));
}

TEST_F(ImportCommandsTest, ABadDescriptionWritesNothing) {
    WriteScenery(At("scenery.gltf"), {"Road"});
    // The elements are never closed, so the text fails as XML before any material is described.
    Write("broken.xml", "<Drawable><ShaderGroup>");
    engine::LogCapture log;
    EXPECT_EQ(RunImport({"materials", "--model", At("scenery.gltf").string(), "--xml", At("broken.xml").string(),
                         "--out", At("out.gltf").string()}),
              2);
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Material XML 0:"));
    EXPECT_FALSE(fs::exists(At("out.gltf")));
    // Both inputs are unusable here, and the missing model decides the code: 3 instead of the 2
    // given for the description.
    EXPECT_EQ(RunImport({"materials", "--model", At("none.gltf").string(), "--xml", At("broken.xml").string(), "--out",
                         At("out.gltf").string()}),
              3);
}

TEST_F(ImportCommandsTest, MapReportsTheMissingPropsAndWritesThePlacedOnes) {
    fs::create_directories(At("props"));
    WriteScenery(At("props") / "barrier_01.gltf", {"Concrete"});
    // X is passed as text so that a test can also build a placement whose coordinate is not a
    // number.
    auto placement = [](const char* name, const char* x) {
        return std::string("<Placement><HashName>") + name + "</HashName><Type>3</Type><PositionRotation><X>" + x +
               "</X><Y>0</Y><Z>0</Z><Pitch>0</Pitch><Yaw>0</Yaw><Roll>0</Roll></PositionRotation></Placement>";
    };
    // Two placements of a prop that exists surround one that has no file, which shows that the
    // import carries on after the gap.
    Write("map.xml", "<SpoonerPlacements>" + placement("barrier_01", "2.5") + placement("fence_02", "1") +
                         placement("barrier_01", "-2.5") + "</SpoonerPlacements>");
    engine::LogCapture log;
    ASSERT_EQ(RunImport({"map", "--xml", At("map.xml").string(), "--props", At("props").string(), "--out",
                         At("placed.gltf").string()}),
              0);
    EXPECT_TRUE(log.Contains("fence_02"));
    // A missing prop is reported but is no failure: the exit code is 0 and the run still ends with
    // "Done".
    EXPECT_EQ(log.Lines().back(), "Done");
    std::string error;
    auto placed = engine::ReadGltf(At("placed.gltf"), error);
    ASSERT_TRUE(placed) << error;
    const int root = placed->FindNode("MpRoot");
    // A negative index means the node was not found. The ASSERT stops the test there, as the cast
    // below would turn it into a huge index.
    ASSERT_GE(root, 0);
    // Two of the three placements remain, and using the same prop twice gives two separate
    // children.
    EXPECT_EQ(placed->nodes[static_cast<std::size_t>(root)].children.size(), 2u);

    // "two" cannot be read as a coordinate. Unlike a missing prop this refuses the whole map, with
    // code 2 and no output file.
    Write("bad.xml", "<SpoonerPlacements>" + placement("barrier_01", "two") + "</SpoonerPlacements>");
    EXPECT_EQ(RunImport({"map", "--xml", At("bad.xml").string(), "--out", At("bad.gltf").string()}), 2);
    EXPECT_FALSE(fs::exists(At("bad.gltf")));
}

}  // namespace
}  // namespace baton
