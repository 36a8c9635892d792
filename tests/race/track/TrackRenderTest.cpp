// Every content track drawn by the real GL renderer off-screen: a top view of the
// whole place and a view over the starting grid, kept as artifacts
// (build/artifacts/track-<MapId>-top.png, -grid.png) for a designer to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTarget.h"
#include "tests/race/track/TrackTestSupport.h"

namespace baton::test {
namespace {

constexpr int kSize = 768;  // pixels, square

// Falls back to the working directory when the variable is unset. Creating a folder that already
// exists is not an error, so each test can call this.
std::filesystem::path Artifacts() {
    const char* binary = std::getenv("BATON_BINARY_DIR");
    std::filesystem::path dir = std::filesystem::path(binary ? binary : ".") / "artifacts";
    std::filesystem::create_directories(dir);
    return dir;
}

// All three pairs are compared, since two neighbouring differences can add up: 100, 120, 130
// passes the first two checks but fails on red against blue, 30 apart. Alpha is ignored.
bool Greyish(std::span<const std::uint8_t, 4> px) {
    int r = px[0], g = px[1], b = px[2];
    return std::abs(r - g) < 28 && std::abs(g - b) < 28 && std::abs(r - b) < 28;
}

// Members are built from top to bottom and destroyed in reverse, so the context is there before
// the screen target and outlives both it and the renderer. Keep that order. The renderer is made
// in SetUp so that the context can be checked first; a failed assertion there skips the test body.
class TrackRender : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.IsValid()) << "needs Mesa's EGL (libegl-dev, libgl1-mesa-dri)";
        renderer = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer->IsReady());
        renderer->SetScreenTarget(&screen);
    }

    engine::Camera& AddCamera(TrackWorld& t) {
        engine::GameObject* sun = t.world.Scene().CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<engine::DirectionalLight>();
        engine::Camera* camera = t.world.Scene().CreateObject("Camera")->AddComponent<engine::Camera>();
        ApplyTrackSky(t.built, *camera);
        return *camera;
    }

    engine::Image Draw(const std::filesystem::path& file) {
        renderer->RenderFrame(kSize, kSize);
        // A failed capture becomes an empty image, which is why callers assert the width before
        // reading pixels.
        engine::Image image = renderer->CaptureScreen().value_or(engine::Image{});
        EXPECT_TRUE(image.SavePng(file)) << file;
        return image;
    }

    engine::HeadlessGlContext context;
    engine::RenderTarget screen{kSize, kSize, 4};
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_P(TrackRender, TheTopViewShowsTheWholeRoadOnTheGround) {
    TrackWorld t(GetParam());
    ASSERT_TRUE(t.built.Valid());
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : t.built.centreLine) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    glm::vec3 middle = (low + high) * 0.5f;
    // Half the longer side plus a 120 m margin; a road 400 m across gives 320.
    float extent = std::max(high.x - low.x, high.z - low.z) * 0.5f + 120.0f;
    // Distance at which a 30 degree half angle covers the extent, about 554 m for 320, measured
    // from the road's highest point.
    float height = extent / std::tan(glm::radians(30.0f)) + high.y;
    engine::Camera& camera = AddCamera(t);
    camera.nearClip = 10.0f;
    camera.farClip = height + 600.0f;
    camera.GetTransform().SetPosition({middle.x, height, middle.z});
    // Looking straight down, the usual y up vector would be parallel to the view, so z serves as
    // up.
    camera.GetTransform().LookAt({middle.x, 0.0f, middle.z}, glm::vec3(0, 0, 1));
    engine::Image image = Draw(Artifacts() / ("track-" + GetParam() + "-top.png"));
    ASSERT_EQ(image.width, kSize);

    // The road is drawn where the centre line lies: grey asphalt, concrete or its markings
    // under most samples (a dirt stretch is brown), and the picture is not the sky.
    glm::mat4 view = camera.ViewMatrix(), projection = camera.ProjectionMatrix(1.0f);
    int onRoad = 0, samples = 0;
    for (std::size_t i = 0; i < t.built.centreLine.size(); i += 10) {
        glm::vec4 clip = projection * view * glm::vec4(t.built.centreLine[i], 1.0f);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to pixels, with y flipped because row 0 is the top: the centre lands on 384,
        // 384.
        int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize), y = static_cast<int>((0.5f - ndc.y * 0.5f) * kSize);
        // This must stay ahead of the pixel read below, which relies on the coordinates being
        // inside the image.
        ASSERT_TRUE(x >= 0 && x < kSize && y >= 0 && y < kSize) << "the whole road is in view";
        ++samples;
        onRoad += Greyish(image.At(x, y)) ? 1 : 0;
    }
    EXPECT_GT(onRoad, samples * 6 / 10);
    int greenOrBrown = 0;
    for (int y = 0; y < kSize; y += 16)
        for (int x = 0; x < kSize; x += 16) greenOrBrown += Greyish(image.At(x, y)) ? 0 : 1;
    // One pixel in 16 each way gives 48 x 48 = 2304 samples, of which more than 768 must not be
    // grey.
    EXPECT_GT(greenOrBrown, (kSize / 16) * (kSize / 16) / 3) << "ground, water and scenery fill the view";
}

TEST_P(TrackRender, TheViewOverTheGridShowsTheRoadAhead) {
    TrackWorld t(GetParam());
    ASSERT_TRUE(t.built.Valid());
    // Needs at least one spawn point, which holds because stunt maps, the ones that may have no
    // grid, are left out of the parameters.
    const engine::Transform& front = t.built.spawnPoints.front()->GetTransform();
    engine::Camera& camera = AddCamera(t);
    camera.farClip = 2500.0f;
    // From 30 m behind and 9 m above the front spawn, aimed 40 m ahead of it, the camera looks
    // slightly down along the road.
    glm::vec3 eye = front.Position() - front.Forward() * 30.0f + glm::vec3(0, 9, 0);
    camera.GetTransform().SetPosition(eye);
    camera.GetTransform().LookAt(front.Position() + front.Forward() * 40.0f);
    engine::Image image = Draw(Artifacts() / ("track-" + GetParam() + "-grid.png"));
    ASSERT_EQ(image.width, kSize);
    EXPECT_TRUE(Greyish(image.At(kSize / 2, kSize * 3 / 4))) << "the road lies ahead of the grid";
}

// The map id becomes part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Content, TrackRender, ::testing::ValuesIn(OnlineMapIds()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace baton::test
