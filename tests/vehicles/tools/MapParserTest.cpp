// Map import: placements read from the exported list, the props that are missing reported,
// the root turned into the game's frame, and "_Root" props put under their owners.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "vehicles/tools/MapParser.h"

namespace baton {
namespace {

// Writes one placement as the export tool does. Only X and yaw vary, as text rather than numbers,
// so a test can pass values that do not parse; Y is fixed at -2, Z at 3.25, pitch and roll at 0.
std::string Placement(const char* name, const char* type, const char* x = "1.5", const char* yaw = "90") {
    return std::string("<Placement><HashName>") + name + "</HashName><Type>" + type + "</Type><PositionRotation><X>" +
           x + "</X><Y>-2</Y><Z>3.25</Z><Pitch>0</Pitch><Yaw>" + yaw +
           "</Yaw><Roll>0</Roll></PositionRotation></Placement>";
}

// Wraps the placements in the document root the parser expects.
std::string List(const std::string& placements) {
    return "<?xml version=\"1.0\"?><SpoonerPlacements>" + placements + "</SpoonerPlacements>";
}

// An importer with four props to match against: two ordinary ones and two whose names end in
// "_Root". They are live scene objects, so tests can look them up by name and check their parents
// afterwards.
class MapParserTest : public ::testing::Test {
protected:
    MapParserTest() {
        parser = scene.CreateObject("Importer")->AddComponent<MapParser>();
        for (const char* name : {"barrier_01", "BigTree", "Tree_Root", "Lamp_Root"}) {
            engine::GameObject* prop = scene.CreateObject(name);
            auto* r = prop->AddComponent<engine::MeshRenderer>();
            // Gives each prop something to render, so that a copy can later be checked for its
            // renderer.
            r->SetMesh(engine::primitives::Box({1, 1, 1}));
            parser->props.emplace_back(prop);
        }
    }

    engine::Scene scene{"Map"};
    MapParser* parser = nullptr;
};

// Four placements, one found. "fence_02" has no prop, "Barrier_01" differs from "barrier_01" in
// case, and "bush_07" has no prop either but is of type 1, so it is not reported.
TEST_F(MapParserTest, MissingPropsOfTypeThreeAreReportedAndTheRootTurnsIntoTheGameFrame) {
    parser->xmlFile = List(Placement("barrier_01", "3") + Placement("fence_02", "3") + Placement("bush_07", "1") +
                           Placement("Barrier_01", "3"));
    engine::LogCapture log;
    ASSERT_TRUE(parser->ParseMap());
    EXPECT_EQ(parser->MissingNames(), (std::set<std::string>{"Barrier_01", "fence_02"})) << "names match exactly";
    // The names are logged in sorted order, not document order: capital B comes before f, although
    // the fence is listed first.
    EXPECT_TRUE(log.Contains("Barrier_01\nfence_02"));
    EXPECT_EQ(log.Lines().back(), "Done");
    // Missing props and other types are still kept as placements; only the report filters them.
    ASSERT_EQ(parser->Placements().size(), 4u);
    EXPECT_EQ(parser->Placements()[0].position, glm::vec3(1.5f, -2.0f, 3.25f));
    engine::GameObject* root = parser->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "MpRoot");
    // The negative x mirrors the map, which changes its handedness on top of the turn checked
    // below.
    EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(-1, 1, 1));
    const glm::vec3 up = root->GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "the tool's z-up becomes y-up";
}

TEST_F(MapParserTest, WithPlacePropsACopyOfEachMatchingPropStandsAtItsPlacement) {
    parser->placeProps = true;
    parser->xmlFile = List(Placement("barrier_01", "3", "4", "0") + Placement("barrier_01", "3", "-4", "0"));
    ASSERT_TRUE(parser->ParseMap());
    const auto& copies = parser->Root()->GetTransform().Children();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]->GetGameObject().Name(), "barrier_01");
    // The local position keeps the tool's own numbers, because the turn and the mirroring sit on
    // the root and not on each copy.
    EXPECT_EQ(copies[1]->LocalPosition(), glm::vec3(-4.0f, -2.0f, 3.25f));
    EXPECT_NE(copies[1]->GetGameObject().GetComponentInChildren<engine::MeshRenderer>(), nullptr);
}

TEST_F(MapParserTest, ANumberThatDoesNotParseStopsTheRunBeforeAnythingIsMade) {
    // A decimal comma, an empty text and a word. The first placement is valid each time, so
    // finding no root shows that the whole list is read before any object is created.
    for (const char* bad : {"1,5", "", "north"}) {
        parser->xmlFile = List(Placement("barrier_01", "3") + Placement("fence_02", "3", bad));
        engine::LogCapture log;
        EXPECT_FALSE(parser->ParseMap()) << bad;
        EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Map XML: X of fence_02 is")) << bad;
        EXPECT_EQ(scene.Find("MpRoot"), nullptr);
    }
    // Unclosed tags fail in the XML reader itself, before any field is looked at, so the message
    // names no placement.
    parser->xmlFile = "<SpoonerPlacements><Placement>";
    engine::LogCapture log;
    EXPECT_FALSE(parser->ParseMap());
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Map XML:"));
}

TEST_F(MapParserTest, RootPropsGoUnderTheFirstPropWhoseNameContainsTheirs) {
    engine::LogCapture log;
    parser->AttachRootObjects();
    // "Tree_Root" without its suffix is "Tree", which "BigTree" contains. The prop's own name
    // contains it too, so it must not be taken as its own parent.
    EXPECT_EQ(scene.Find("Tree_Root")->GetTransform().Parent(), &scene.Find("BigTree")->GetTransform());
    // Nothing but the prop itself contains "Lamp", so it stays at the top level and its short name
    // is logged.
    EXPECT_EQ(scene.Find("Lamp_Root")->GetTransform().Parent(), nullptr);
    EXPECT_EQ(log.Lines().back(), "Lamp");
}

TEST(MapParserRotation, YawPitchAndRollTurnAboutTheToolsAxes) {
    // Half of pi, which is 90 degrees: the angles are given in radians.
    const float quarter = 1.5707964f;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Each angle alone is a quarter turn about its own axis: yaw about z, pitch about x, roll about y.
    EXPECT_NEAR(glm::length(MapParser::RotationYawPitchRoll(quarter, 0, 0) * x - y), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(MapParser::RotationYawPitchRoll(0, quarter, 0) * y - z), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(MapParser::RotationYawPitchRoll(0, 0, quarter) * z - x), 0.0f, 1e-5f);
    // Three unrelated angles together must still give a unit quaternion, as otherwise rotating by
    // it would also scale.
    const glm::quat q = MapParser::RotationYawPitchRoll(0.3f, -0.7f, 1.1f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace baton
