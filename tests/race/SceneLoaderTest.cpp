// The loading scene's loader: progress bar, percentage, fade, then its own scene unloaded.
#include "race/SceneLoader.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "race/HudBuilders.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

class SceneLoaderTest : public MenuTest {
protected:
    SceneLoaderTest() {
        world.Scenes().RegisterScene("MainMenu",
                                     [](engine::Scene& scene) { scene.CreateObject("LobbyMode", nullptr); });
        loader.sceneName = "MainMenu";
        loader.thisSceneName = "Loading";
    }
    bool Loaded(const char* name) const { return world.Scenes().GetScene(name) != nullptr; }

    engine::Scene& loading = world.Scenes().CreateScene("Loading");
    engine::ui::Canvas& loadingCanvas = engine::ui::CreateCanvas(loading, "LoadingUi");
    SceneLoader& loader = BuildLoadingOverlay(loadingCanvas);
};

TEST_F(SceneLoaderTest, BarRunsToFullInAboutTwoSecondsThenTheOverlayFadesAndTheSceneGoes) {
    loader.loadOnStart = true;
    std::vector<std::string> shown;
    double full = -1.0;
    world.RunFrames(1);  // the loader starts and waits its 0.1 s delay
    const double start = engine::Time::TimeSeconds();
    world.RunUntil(
        [&] {
            if (!Loaded("Loading")) return true;  // the loader went with its scene: read it no more
            const std::string& text = loader.loadingPercent->Text();
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            if (full < 0.0 && loader.fadeGroup->Alpha() < 1.0f) full = engine::Time::TimeSeconds() - start;
            return false;
        },
        6.0);
    ASSERT_FALSE(Loaded("Loading"));
    EXPECT_EQ(shown.front(), "%");             // nothing loaded yet in the first evaluation
    EXPECT_EQ(shown.back(), "99%");            // the last shown value before the bar is taken as full
    EXPECT_NEAR(full, 0.1 + 0.99 / 0.5, 0.1);  // the scene is ready in 3 frames; the bar is not
    EXPECT_NEAR(engine::Time::TimeSeconds() - start, full + 1.0, 0.1);
    ASSERT_TRUE(Loaded("MainMenu"));
    EXPECT_EQ(world.Scenes().ActiveScene(), world.Scenes().GetScene("MainMenu"));
}

TEST_F(SceneLoaderTest, WithoutLoadOnStartNothingLoadsUntilAsked) {
    world.RunFor(1.0);
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_EQ(loader.loadingFill->FillAmount(), 0.0f);
    loader.LoadScene();
    world.RunFor(1.0);
    EXPECT_TRUE(Loaded("MainMenu"));
    EXPECT_GT(loader.loadingFill->FillAmount(), 0.4f);
    EXPECT_LT(loader.loadingFill->FillAmount(), 0.6f);  // at most 0.5 per second
}

TEST_F(SceneLoaderTest, UnknownSceneIsLoggedAndTheOverlayStays) {
    loader.sceneName = "NoSuchScene";
    loader.LoadScene();
    world.RunFor(1.0);
    EXPECT_TRUE(log.Contains("scene 'NoSuchScene' cannot be loaded"));
    EXPECT_TRUE(Loaded("Loading"));
    EXPECT_TRUE(loader.fadeGroup->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace baton::test
