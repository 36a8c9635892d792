// Material import: the settings table from the exported XML, duplicated materials merged by
// base name, and the game's shading and textures on the ones the table names.
#include <gtest/gtest.h>

#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "vehicles/tools/MaterialParser.h"

namespace baton {
namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

// One shader item with its diffuse texture name, which is what the parser files the settings
// under. Further parameters go in as ready XML through the second argument.
std::string Shader(const char* diffuse, const char* extra = "") {
    return std::string("<Item><Parameters>") + "<Item name=\"DiffuseSampler\" type=\"Texture\">" + diffuse + "</Item>" +
           extra + "</Parameters></Item>";
}

// The nesting the parser looks for; a document with another root is passed over.
std::string Document(const std::string& shaders) {
    return "<?xml version=\"1.0\"?><Drawable><ShaderGroup><Shaders>" + shaders + "</Shaders></ShaderGroup></Drawable>";
}

MaterialPtr Mat(const char* name) {
    // Starts unlit, so that a change to lit shading shows that the parser has treated the
    // material.
    return std::make_shared<engine::Material>(name, engine::ShadingModel::Unlit, glm::vec4(1));
}

// A single opaque white pixel. The content does not matter: each call makes its own object, and
// tests tell textures apart by pointer.
std::shared_ptr<const engine::Texture> Tex() {
    engine::Image image;
    image.width = image.height = 1;
    image.pixels = {255, 255, 255, 255};
    return std::make_shared<engine::Texture>(image);
}

// Two renderers below one root share the kinds of case the merge must handle: "Road" and its copy
// "road.001", a material with settings, one without, and an empty slot.
class MaterialParserTest : public ::testing::Test {
protected:
    MaterialParserTest() {
        engine::GameObject* root = scene.CreateObject("Scenery");
        parser = root->AddComponent<MaterialParser>();
        // The parser searches for renderers below these roots, so both pieces are created as
        // children of the object.
        parser->rendererRoots = {root};
        first = scene.CreateObject("Piece1", root)->AddComponent<engine::MeshRenderer>();
        second = scene.CreateObject("Piece2", root)->AddComponent<engine::MeshRenderer>();
        first->SetSharedMaterials({road, grass, nullptr});
        second->SetSharedMaterials({roadCopy, rock});
        // The key "ROAD_n" is in another case than the "road_n" the XML names, so the lookup has
        // to ignore case to find it.
        parser->textures = {{"road", roadTex}, {"ROAD_n", normalTex}, {"road_s", specTex}, {"grass", grassTex}};
    }

    engine::Scene scene{"Import"};
    MaterialParser* parser = nullptr;
    engine::MeshRenderer* first = nullptr;
    engine::MeshRenderer* second = nullptr;
    // These initialisers run before the constructor's body, which is why the body can already hand
    // the materials and textures out.
    MaterialPtr road = Mat("Road"), roadCopy = Mat("road.001"), grass = Mat("Grass"), rock = Mat("Rock");
    std::shared_ptr<const engine::Texture> roadTex = Tex(), normalTex = Tex(), specTex = Tex(), grassTex = Tex();
};

TEST_F(MaterialParserTest, ALaterShaderWithTheSameDiffuseNameReplacesTheEarlierAcrossCase) {
    // Both spellings fall under the key "grass". The second is read last, so its name and its 0.5
    // replace the first one's 0.25.
    parser->xmlFiles = {Document(Shader("Grass", "<Item name=\"specularIntensityMult\" x=\"0.25\"/>") +
                                 Shader("grass", "<Item name=\"specularIntensityMult\" x=\"0.5\"/>")),
                        "<Other/>",  // not a material description: skipped
                        Document(Shader("") + "<Item><Parameters/></Item>")};
    MaterialParser::Table table;
    ASSERT_TRUE(parser->ParseXml(table));
    // The empty diffuse name and the item without parameters in the last document add no entry and
    // do not fail the run.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at("grass").difName, "grass");
    EXPECT_FLOAT_EQ(table.at("grass").specMtl, 0.5f);
}

// The whole path: the XML gives the table, the renderers' slots are pointed at the first material
// of each base name, then materials with an entry in the table get shading and textures. The
// multiplier is given here with "key" where the test above uses "name"; both are read.
TEST_F(MaterialParserTest, DuplicatesMergeOntoTheFirstAndTheTableGivesShadingAndTextures) {
    parser->xmlFiles = {Document(Shader("road",
                                        "<Item name=\"BumpSampler\">road_n</Item>"
                                        "<Item name=\"SpecSampler\">road_s</Item>") +
                                 Shader("Grass", "<Item key=\"specularIntensityMult\" x=\"0.3\"/>"))};
    engine::LogCapture log;
    ASSERT_TRUE(parser->ParseMaterials());
    EXPECT_TRUE(log.Contains("Done"));
    EXPECT_EQ(first->SharedMaterials()[0], road);
    // The slot itself now holds the Road object, not an equal copy, so whatever is set on Road
    // also shows on the second piece.
    EXPECT_EQ(second->SharedMaterials()[0], road) << "road.001 merged onto Road";
    EXPECT_EQ(first->SharedMaterials()[2], nullptr) << "empty slots stay empty";
    EXPECT_EQ(road->Shading(), engine::ShadingModel::Lit);
    EXPECT_EQ(road->Properties().GetTexture("_MainTex"), roadTex);
    EXPECT_EQ(road->Properties().GetTexture("_BumpMap"), normalTex);
    EXPECT_EQ(road->Properties().GetTexture("_SpecTex"), specTex);
    EXPECT_EQ(road->Properties().GetFloat("_Glossiness"), 1.0f) << "a specular texture";
    // Without a specular texture the glossiness is taken from the multiplier, here 0.3; with one,
    // as on Road above, it is 1.
    EXPECT_EQ(grass->Properties().GetFloat("_Glossiness"), 0.3f) << "the multiplier";
    EXPECT_EQ(grass->Properties().GetTexture("_SpecTex"), nullptr);
    // Rock has no settings: merged (with itself) but left as it was.
    EXPECT_EQ(second->SharedMaterials()[1], rock);
    EXPECT_EQ(rock->Shading(), engine::ShadingModel::Unlit);
    // The property is absent rather than zero, so a material without settings can be told from one
    // given a value of 0.
    EXPECT_FALSE(rock->Properties().GetFloat("_Glossiness").has_value());
}

TEST_F(MaterialParserTest, BadXmlOrABadNumberStopsTheRunBeforeAnythingChanges) {
    struct Case {
        std::string xml;
        const char* logged;
    };
    // One document that is not well formed and one whose number has a decimal comma. The 1 in the
    // messages counts from zero and so means the second document.
    for (const Case& c : {Case{"<Drawable><ShaderGroup>", "Material XML 1:"},
                          Case{Document(Shader("road", "<Item name=\"specularIntensityMult\" x=\"0,5\"/>")),
                               "Material XML 1: specularIntensityMult x=\"0,5\" is not a number"}}) {
        // A good document comes first. Its settings would already change Road if they were applied
        // file by file, so this shows that all files are read before any material is touched.
        parser->xmlFiles = {Document(Shader("road")), c.xml};
        engine::LogCapture log;
        EXPECT_FALSE(parser->ParseMaterials());
        EXPECT_TRUE(log.Contains(engine::log::Level::Error, c.logged)) << c.xml;
        // "Done" is only for a completed run, so it must not appear next to an error.
        EXPECT_FALSE(log.Contains("Done"));
        EXPECT_EQ(second->SharedMaterials()[0], roadCopy) << "nothing merged";
        EXPECT_EQ(road->Shading(), engine::ShadingModel::Unlit) << "nothing shaded";
    }
}

// The base name is lower-cased and cut at the first dot, not the last: "Road.a.b" gives "road" and
// not "road.a". Merging relies on this to bring "Road" and "road.001" together.
TEST(MaterialParserNames, TheBaseNameDropsEverythingFromTheFirstDot) {
    EXPECT_EQ(MaterialParser::RemoveSuffix("Road.001"), "road");
    EXPECT_EQ(MaterialParser::RemoveSuffix("Road.a.b"), "road");
    EXPECT_EQ(MaterialParser::RemoveSuffix("GRASS"), "grass");
    // A leading dot leaves nothing, so the result can be empty.
    EXPECT_EQ(MaterialParser::RemoveSuffix(".hidden"), "");
}

}  // namespace
}  // namespace baton
