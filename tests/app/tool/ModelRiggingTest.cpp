/*
 * Runs `models rig` and `models collect-wheels` in-process on a small hand-built car, passing the
 * models through files in a temporary folder. RawCar() supplies the input, RunModels() gives a
 * command's exit code and Read() loads what was written. The first test chains the two commands,
 * feeding the rigged file to the wheel collection; the second breaks the input and expects a
 * refusal.
 */
#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include "app/tool/ModelCommands.h"
#include "platform/assets/GltfReader.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Primitives.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

// A raw model as it comes from a modelling tool: a body lifted so the wheel
// centres are 0.35 m up, the two left anchors and a reference wheel.
std::shared_ptr<engine::ModelAsset> RawCar() {
    auto m = std::make_shared<engine::ModelAsset>();
    // The wheel box has a half height of 0.35, the same as the height of the anchors, so a wheel
    // centred on an anchor just touches the ground at y = 0.
    m->meshes = {engine::primitives::Box({0.9f, 0.4f, 2.0f}), engine::primitives::Box({0.12f, 0.35f, 0.35f})};
    auto mat = std::make_shared<engine::Material>("Paint", engine::ShadingModel::CarPaint, glm::vec4(1));
    m->meshMaterials = {{mat}, {mat}};
    // Children, roots and mesh numbers are positions in these lists, with -1 for a node without a
    // mesh, so reordering the nodes means renumbering. The refusal test also relies on wAnchorFL
    // being node 1.
    m->nodes = {engine::ModelNode{"Raw", {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0, {1, 2, 3}},
                engine::ModelNode{"wAnchorFL", {-0.8f, 0.35f, 1.3f}, {1, 0, 0, 0}, {1, 1, 1}, -1, {}},
                engine::ModelNode{"wAnchorRL", {-0.8f, 0.35f, -1.4f}, {1, 0, 0, 0}, {1, 1, 1}, -1, {}},
                engine::ModelNode{"wheelRef", {3, 0.35f, 0}, {1, 0, 0, 0}, {1, 1, 1}, 1, {}}};
    m->roots = {0};
    return m;
}

// Takes the arguments from the subcommand on, puts "models" in front and returns 0 or the exit
// code of the CLI error.
int RunModels(std::vector<std::string> args) {
    CLI::App app("baton-tool");
    AddModelCommands(app);
    args.insert(args.begin(), "models");
    try {
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::Error& e) {
        return e.get_exit_code();
    }
    return 0;
}

// Returns null on failure and drops the reader's message, so callers assert on the result.
std::shared_ptr<engine::ModelAsset> Read(const fs::path& file) {
    std::string error;
    return engine::ReadGltf(file, error);
}

TEST(ModelRigging, RigPlacesMirroredHoldersWithWheelsAndCollectGathersWheelSets) {
    engine::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(engine::WriteGltf(*RawCar(), dir.Path() / "raw.gltf", error));
    ASSERT_EQ(
        RunModels({"rig", "--in", (dir.Path() / "raw.gltf").string(), "--out", (dir.Path() / "rigged.gltf").string()}),
        0);
    auto rigged = Read(dir.Path() / "rigged.gltf");
    ASSERT_TRUE(rigged);
    EXPECT_EQ(rigged->nodes[rigged->roots.at(0)].name, "Raw");
    struct Expect {
        const char* holder;
        glm::vec3 pos;
    };
    // Origin on the ground: the wheel centres sit one radius (0.35 m) up.
    for (Expect e : {Expect{"WheelHolder_FL", {-0.8f, 0.35f, 1.3f}}, Expect{"WheelHolder_FR", {0.8f, 0.35f, 1.3f}},
                     Expect{"WheelHolder_RL", {-0.8f, 0.35f, -1.4f}}, Expect{"WheelHolder_RR", {0.8f, 0.35f, -1.4f}}}) {
        int n = rigged->FindNode(e.holder);
        ASSERT_GE(n, 0) << e.holder;
        const auto& node = rigged->nodes[n];
        EXPECT_NEAR(glm::length(node.translation - e.pos), 0.0f, 1e-4f) << e.holder;
        // Must be fatal, since the next line reads the first child.
        ASSERT_EQ(node.children.size(), 1u) << e.holder << " carries one wheel";
        EXPECT_GE(rigged->nodes[node.children[0]].mesh, 0);
    }
    EXPECT_LT(rigged->FindNode("Collider_FL"), 0) << "the scratch colliders are not written";

    // The same rigged file is given twice, so there are two wheel sources to number; with a start
    // of 1, Wheel_1 must exist and Wheel_0 must not.
    ASSERT_EQ(RunModels({"collect-wheels", (dir.Path() / "rigged.gltf").string(), (dir.Path() / "rigged.gltf").string(),
                         "--start", "1", "--out", dir.Path().string()}),
              0);
    EXPECT_FALSE(fs::exists(dir.Path() / "Wheel_0.gltf")) << "before the start position";
    auto wheel = Read(dir.Path() / "Wheel_1.gltf");
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->nodes[wheel->roots.at(0)].name, "Wheel_1");
    // Still the half height of the box in RawCar(): collecting a wheel keeps its size.
    EXPECT_NEAR(wheel->meshes.at(0)->LocalBounds().extents.y, 0.35f, 1e-4f);
}

TEST(ModelRigging, RawModelWithoutAnchorsIsRefused) {
    engine::test::TempDir dir;
    auto raw = RawCar();
    // The rear anchor and the reference wheel stay in place, so one missing anchor is enough for a
    // refusal.
    raw->nodes[1].name = "Something";
    std::string error;
    ASSERT_TRUE(engine::WriteGltf(*raw, dir.Path() / "raw.gltf", error));
    // Created before the run so that it sees what the command logs.
    engine::LogCapture log;
    EXPECT_NE(
        RunModels({"rig", "--in", (dir.Path() / "raw.gltf").string(), "--out", (dir.Path() / "out.gltf").string()}), 0);
    EXPECT_TRUE(log.Contains("wAnchorFL"));
    // A refused model must not leave an output file behind.
    EXPECT_FALSE(fs::exists(dir.Path() / "out.gltf"));
}

}  // namespace
}  // namespace baton
