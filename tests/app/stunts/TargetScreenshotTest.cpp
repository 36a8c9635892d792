// The bowling lane and the dart board in a real window under Xvfb with Mesa's software renderer,
// started the way a developer starts them (baton --scene <MapId> --drive --screenshot F --frames
// N): the scripted driver takes the car down the run-up, and the picture is taken a moment after
// it hit the targets, with pins or board pieces in the air. Kept in build/artifacts/<name>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Image.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/app/ImagePixels.h"

namespace baton::test {
namespace {

namespace fs = std::filesystem;
using Pixel = std::span<const std::uint8_t, 4>;

bool Orange(Pixel p) { return p[0] > 200 && p[1] > 100 && p[1] < 180 && p[2] < 80; }
bool Red(Pixel p) { return p[0] > 140 && p[1] < 60 && p[2] < 60; }
bool Sky(Pixel p) { return p[2] > 150 && p[2] > p[0] + 30; }
bool PinWhite(Pixel p) {
    return std::min({p[0], p[1], p[2]}) > 200 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 30;
}
bool BoardBlue(Pixel p) { return p[2] > 130 && p[0] < 60 && p[1] < 100; }
bool BoardYellow(Pixel p) { return p[0] > 140 && p[1] > 120 && p[2] < 60; }

/// Runs `mapId` for `frames` frames in a window on a virtual display and loads the picture it took.
std::optional<engine::Image> Shoot(const std::string& mapId, const std::string& name, int frames) {
    using engine::test::Quoted;
    const fs::path artifacts = fs::path(BATON_TEST_BINARY_DIR) / "artifacts";
    fs::create_directories(artifacts);
    const fs::path shot = artifacts / (name + ".png");
    fs::remove(shot);
    engine::test::TempDir temp;
    const std::string game = Quoted(fs::path(BATON_TEST_BINARY_DIR) / "app" / "baton") + " --data-dir " +
                             Quoted(temp.Path() / "data") + " --content " +
                             Quoted(fs::path(BATON_TEST_SOURCE_DIR) / "content") + " --scene " + mapId +
                             " --drive --screenshot " + Quoted(shot) + " --frames " + std::to_string(frames) + " >" +
                             Quoted(temp.Path() / "log.txt") + " 2>&1";
    EXPECT_EQ(engine::test::RunShell(engine::test::OnVirtualDisplay(game, temp.Path())), 0) << game;
    return engine::Image::Load(shot);
}

/// One picture: where it is taken and which colours of the targets it must show, and how many.
struct Shot {
    const char* mapId;
    const char* name;
    int frames;
    glm::vec2 from, to;  ///< where the targets are, fractions of the picture
    bool (*target)(Pixel);
    int targetPixels;
    const char* targetWhat;
    bool (*detail)(Pixel);
    int detailPixels;
    const char* detailWhat;
};

// The frame counts put the picture a moment after the car reached the targets (the run-ups take
// the scripted driver about 14 s); the scenario tests check what the hit does, this checks that
// the scene shows it: the HUD's orange buttons along the top left, the sky, and the pins white
// with red bands above the lane, or the board's blue and yellow rings.
TEST(TargetScreenshot, TheRunsShowThePinsAndTheBoardHit) {
    if (!engine::test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    for (const Shot& shot : {Shot{"Stunt_Bowling",
                                  "Bowling",
                                  880,
                                  {0.25f, 0.25f},
                                  {0.75f, 0.55f},
                                  PinWhite,
                                  150,
                                  "pins",
                                  Red,
                                  20,
                                  "the pins' bands"},
                             Shot{"Stunt_Darts",
                                  "Darts",
                                  925,
                                  {0.25f, 0.15f},
                                  {0.75f, 0.85f},
                                  BoardBlue,
                                  2000,
                                  "the board's outer ring",
                                  BoardYellow,
                                  300,
                                  "its inner ring"}}) {
        const auto img = Shoot(shot.mapId, shot.name, shot.frames);
        ASSERT_TRUE(img.has_value()) << shot.mapId;
        EXPECT_GT(CountPixels(*img, {0.0f, 0.0f}, {0.5f, 0.12f}, Orange), 800) << shot.mapId << ": HUD buttons";
        EXPECT_GT(CountPixels(*img, {0.0f, 0.12f}, {1.0f, 0.3f}, Sky), 200) << shot.mapId << ": sky";
        EXPECT_GT(CountPixels(*img, shot.from, shot.to, shot.target), shot.targetPixels)
            << shot.mapId << ": " << shot.targetWhat;
        EXPECT_GT(CountPixels(*img, shot.from, shot.to, shot.detail), shot.detailPixels)
            << shot.mapId << ": " << shot.detailWhat;
    }
}

}  // namespace
}  // namespace baton::test
