// The tree keeps its layers: no include points up or sideways, no game library links a layer
// above its own, and the data layer stays free of physics, rendering, windows and networking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/layers/IncludeRules.h"
#include "tests/support/TempDir.h"

namespace baton::layers {
namespace {

namespace fs = std::filesystem;

// A parse error marks the test as failed but still returns empty rules, so the caller runs on.
// Empty rules own no files and produce no violations.
LayerRules Parse(const std::string& text) {
    std::istringstream in(text);
    std::string error;
    auto rules = ParseLayerRules(in, error);
    EXPECT_TRUE(rules) << error;
    return rules.value_or(LayerRules{});
}

LayerRules TreeRules() {
    const char* binary = std::getenv("BATON_BINARY_DIR");
    // ADD_FAILURE is used because the fatal ASSERT macros cannot return from a function with a
    // result. The fallback to "." below avoids building a path from a null pointer.
    if (!binary) ADD_FAILURE() << "BATON_BINARY_DIR is not set";
    std::ifstream in(fs::path(binary ? binary : ".") / "layers.txt");
    if (!in) ADD_FAILURE() << "layers.txt is missing from the build folder";
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::string Report(const std::vector<Violation>& found) {
    std::string out;
    for (const Violation& v : found) out += Describe(v) + "\n";
    return out;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // check reads the file.
    std::ofstream(file) << text;
}

TEST(LayerOrder, EveryIncludeOfTheTreeFollowsTheLinks) {
    const char* source = std::getenv("BATON_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const LayerRules rules = TreeRules();
    // Without this check, empty rules would find nothing to complain about and the test would pass
    // having checked nothing.
    ASSERT_FALSE(rules.order.empty());
    const std::vector<Violation> found = CheckIncludes(source, rules);
    EXPECT_TRUE(found.empty()) << Report(found);
}

TEST(LayerOrder, GameLibrariesLinkOnlyTheLayersBelowThem) {
    const std::vector<Violation> found = CheckLinkOrder(TreeRules());
    EXPECT_TRUE(found.empty()) << Report(found);
}

TEST(LayerOrder, DataSuiteLinksNoPhysicsRenderWindowOrNetwork) {
    const std::set<std::string> reached = TreeRules().Reachable("test_data");
    // Reachable returns just the name itself for an unknown target, and the absence checks below
    // would then pass for nothing. Finding baton_data shows that the links were really read.
    ASSERT_TRUE(reached.count("baton_data"));
    for (const char* heavy : {"engine_physics", "engine_vehicle", "engine_render", "engine_app", "engine_net"}) {
        EXPECT_FALSE(reached.count(heavy)) << heavy;
    }
}

// A scratch tree breaking the order: the checker names the file and the line of each
// offending include, and the link from a lower layer to a higher one.
TEST(LayerOrder, AScratchTreeThatBreaksTheOrderFails) {
    engine::test::TempDir dir;
    const fs::path root = dir.Path();
    Write(root / "data/Record.h", "#pragma once\n");
    Write(root / "vehicles/Car.h", "#pragma once\n#include \"data/Record.h\"\n");
    Write(root / "vehicles/Car.cpp", "#include \"vehicles/Car.h\"\n#include <vector>\n");
    Write(root / "menus/Window.h", "#pragma once\n");
    Write(root / "data/Record.cpp",
          "#include \"data/Record.h\"\n\n#include \"vehicles/Car.h\"\n  #  include \"menus/Window.h\"\n");
    // The header does not exist, and need not: ownership is worked out from the path alone. Its
    // top folder is known but no target owns "vehicles/Missing".
    Write(root / "vehicles/Other.cpp", "#include \"vehicles/Missing/Thing.h\"\n");
    // No file lies in data/bad, so lib_bad matters only to the link check. Its top folder gives it
    // rank 0, while lib_menus has rank 2.
    const LayerRules rules = Parse(
        "order data vehicles menus\n"
        "target lib_data owns data\ntarget lib_data links\n"
        "target lib_vehicles owns vehicles\ntarget lib_vehicles links lib_data\n"
        "target lib_menus owns menus\ntarget lib_menus links lib_vehicles lib_data\n"
        "target lib_bad owns data/bad\ntarget lib_bad links lib_menus\n");
    const std::vector<Violation> found = CheckIncludes(root, rules);
    // The count is asserted because the lines below index the list. Sorting puts the two data
    // findings before the vehicles one.
    ASSERT_EQ(found.size(), 3u) << Report(found);
    EXPECT_EQ(Describe(found[0]),
              "data/Record.cpp:3: includes \"vehicles/Car.h\": points up from lib_data (it is in lib_vehicles)");
    EXPECT_EQ(found[1].line, 4);
    EXPECT_EQ(found[1].what, "menus/Window.h");
    EXPECT_EQ(Describe(found[2]), "vehicles/Other.cpp:1: includes \"vehicles/Missing/Thing.h\": belongs to no library");
    const std::vector<Violation> links = CheckLinkOrder(rules);
    ASSERT_EQ(links.size(), 1u) << Report(links);
    EXPECT_EQ(Describe(links[0]), "lib_bad: links lib_menus: a game layer may link only the layers below it");
}

TEST(LayerOrder, RulesFileWithAnUnknownLineIsRefused) {
    std::istringstream in("order data\ntarget x uses y\n");
    std::string error;
    EXPECT_FALSE(ParseLayerRules(in, error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
}

}  // namespace
}  // namespace baton::layers
