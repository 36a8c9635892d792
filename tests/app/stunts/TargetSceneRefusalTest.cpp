// A bowling lane without pins or a dart board without pieces cannot be played: the stunt scene
// says which field is wrong and goes back to the menu instead of starting the event.
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/LogCapture.h"
#include "tests/app/stunts/TargetSceneFixture.h"
#include "tests/support/TempDir.h"

namespace baton::test {
namespace {

using TargetSceneRefusal = TargetSceneTest;

TEST_F(TargetSceneRefusal, AnEventWithoutTargetsLogsTheFieldAndGoesBackToTheMenu) {
    struct Case {
        const char* mapId;
        const char* targets;
    };
    for (const Case& c : {Case{"Stunt_Bowling", "pins"}, Case{"Stunt_Darts", "pieces"}}) {
        engine::test::TempDir content;
        std::filesystem::create_directories(content.Path() / "tracks");
        nlohmann::ordered_json track;
        std::ifstream(ContentDir() / "tracks" / (std::string(c.mapId) + ".json")) >> track;
        track["stunt"]["event"][c.targets] = nlohmann::ordered_json::array();
        std::ofstream(content.Path() / "tracks" / (std::string(c.mapId) + ".json")) << track.dump(4);

        engine::LogCapture log;
        engine::Scene scene(c.mapId);
        const StuntSceneParts refused = BuildStuntScene(scene, c.mapId, catalogues, content.Path(), {});
        EXPECT_EQ(refused.session, nullptr) << c.mapId;
        EXPECT_TRUE(log.Contains(engine::log::Level::Error, std::string("field 'stunt.event.") + c.targets + "'"))
            << c.mapId;
        EXPECT_TRUE(log.Contains(engine::log::Level::Error, "back to the menu")) << c.mapId;
        EXPECT_NE(scene.Find("BackToMenu"), nullptr) << c.mapId;
        scene.DestroyAll();
    }
}

}  // namespace
}  // namespace baton::test
