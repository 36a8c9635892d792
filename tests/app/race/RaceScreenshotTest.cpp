// Every online track in a real window under Xvfb with Mesa's software renderer, started the
// way a developer starts it (baton --scene <MapId> --screenshot F --frames N: the embedded room
// service, the local player alone): the picture must show the track under its sky, the local
// car on the grid, the HUD and the touch controls. One picture per track is kept in
// build/artifacts/<MapId>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "data/ContentCatalogues.h"
#include "platform/render/Image.h"
#include "race/track/TrackDescription.h"
#include "tests/app/race/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/app/ImagePixels.h"

namespace baton::test {
namespace {

namespace fs = std::filesystem;

fs::path ArtifactDir() { return fs::path(BATON_TEST_BINARY_DIR) / "artifacts"; }

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::vector<std::string> OnlineMapIds() {
    ContentCatalogues catalogues;
    catalogues.Load(SourceDir() / "content");
    std::vector<std::string> ids;
    for (const auto& [id, config] : catalogues.mapConfigsSo.mapConfigs)
        if (!id.starts_with("Stunt_") && fs::exists(TrackDescriptionPath(SourceDir() / "content", id)))
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The HUD's orange buttons along the top left, the sky's blue at the top, the dark tyres and
// windows of the car in the middle of the lower half, and the translucent touch pedals in the
// bottom corners (darker than what they cover, never orange).
void ExpectRaceOnScreen(const fs::path& shot) {
    auto img = engine::Image::Load(shot);
    ASSERT_TRUE(img.has_value()) << shot;
    auto orange = [](auto p) { return p[0] > 200 && p[1] > 100 && p[1] < 180 && p[2] < 80; };
    auto sky = [](auto p) { return p[2] > 150 && p[2] > p[0] + 30; };
    auto dark = [](auto p) { return std::max({p[0], p[1], p[2]}) < 40; };
    EXPECT_GT(CountPixels(*img, {0.0f, 0.0f}, {0.5f, 0.12f}, orange), 800) << shot << ": HUD buttons";
    EXPECT_GT(CountPixels(*img, {0.0f, 0.12f}, {1.0f, 0.3f}, sky), 200) << shot << ": sky";
    EXPECT_GT(CountPixels(*img, {0.4f, 0.5f}, {0.6f, 0.75f}, dark), 30) << shot << ": the car";
    EXPECT_GT(CountPixels(*img, {0.0f, 0.75f}, {0.3f, 1.0f}, [](auto p) { return p[0] < 120 && p[2] < 140; }), 500)
        << shot << ": touch controls";
}

TEST(RaceScreenshot, EveryTrackShowsTheCarTheHudAndTheTouchControls) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    fs::create_directories(ArtifactDir());
    engine::test::TempDir temp;
    const std::vector<std::string> maps = OnlineMapIds();
    ASSERT_GE(maps.size(), 3u);
    for (const std::string& mapId : maps) {
        const fs::path shot = ArtifactDir() / (mapId + ".png");
        fs::remove(shot);
        GameProcess game(temp.Path() / mapId, {"--scene", mapId, "--screenshot", shot.string(), "--frames", "240"},
                         {"LIBGL_ALWAYS_SOFTWARE=1"}, {"xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"});
        ASSERT_EQ(game.Wait(600), 0) << game.Log();
        ExpectRaceOnScreen(shot);
    }
}

}  // namespace
}  // namespace baton::test
