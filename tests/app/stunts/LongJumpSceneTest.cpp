// The long jump on its real stunt scene (content/tracks/Stunt_LongJump.json) in a headless world
// with the real physics: a car launched at a known speed up the ramp flies as far as the ramp's
// height and angle make it, a faster one farther; a car that drops off the world scores nothing;
// and the whole event, played by the scripted driver, ends in the paid results.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/scenes/StuntScene.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "race/track/TrackDescription.h"
#include "stunts/longjump/LongJumpController.h"
#include "stunts/session/StuntController.h"
#include "stunts/session/StuntResultsWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace baton::test {
namespace {

std::filesystem::path ContentDir() { return std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content"; }

constexpr float kGravity = 9.81f;

// The ramp of the stunt section: its lip (the middle of the far edge of its top face), its angle
// and the way up it.
struct Ramp {
    glm::vec3 lip{0.0f};
    float angle = 0.0f;  // radians
    glm::vec3 along{0.0f, 0.0f, 1.0f};
};

Ramp RampOf(const TrackDescription& track) {
    for (const StuntBlock& b : track.stunt->blocks) {
        if (b.name != "Ramp") continue;
        const float a = glm::radians(b.pitch);
        const glm::vec3 up{0.0f, std::cos(a), -std::sin(a)};
        const glm::vec3 along{0.0f, std::sin(a), std::cos(a)};
        return {b.position + up * (b.size.y * 0.5f) + along * (b.size.z * 0.5f), a, along};
    }
    ADD_FAILURE() << "the long jump has no block named Ramp";
    return {};
}

float PlatformZ(const TrackDescription& track) {
    const nlohmann::json event = nlohmann::json::parse(track.stunt->eventJson);
    return event["platformStart"]["position"][2].get<float>();
}

// How far ahead of the lip a body leaving it at `speed` and `angle` lands on ground `drop` metres
// lower.
float Flight(float speed, float angle, float drop) {
    const float vy = speed * std::sin(angle);
    const float time = (vy + std::sqrt(vy * vy + 2.0f * kGravity * drop)) / kGravity;
    return speed * std::cos(angle) * time;
}

class LongJumpScene : public ::testing::Test {
protected:
    LongJumpScene() {
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        catalogues.Load(ContentDir());
        track = LoadTrackDescription(TrackDescriptionPath(ContentDir(), "Stunt_LongJump"));
    }
    ~LongJumpScene() override {
        world.Scene().DestroyAll();
        PlayerSave::ResetInstance();
    }

    void Enter(const RaceRunOptions& run = {}) {
        parts = BuildStuntScene(world.Scene(), "Stunt_LongJump", catalogues, ContentDir(), run);
        ASSERT_NE(parts.session, nullptr);
        ASSERT_TRUE(world.RunUntilBackground([&] { return parts.session->Car() != nullptr; }));
        world.RunFor(1.0);  // settled on its wheels
    }

    LongJumpController& Rules() const { return *dynamic_cast<LongJumpController*>(parts.rules); }

    // Puts the car on the ramp `before` metres short of the lip, going up it at `speed`.
    void LaunchUpTheRamp(float speed, float before) {
        const Ramp ramp = RampOf(*track);
        engine::Rigidbody& body = *parts.session->Car()->CachedRigidbody();
        const glm::vec3 up{0.0f, ramp.along.z, -ramp.along.y};
        body.SetPosition(ramp.lip - ramp.along * before + up * 0.3f);
        body.SetRotation(glm::angleAxis(-ramp.angle, glm::vec3(1, 0, 0)));
        body.SetVelocity(ramp.along * speed);
        body.SetAngularVelocity(glm::vec3(0.0f));
    }

    // The round's score of a jump started `before` metres short of the lip at `speed`.
    int JumpOf(float speed, float before) {
        Enter();
        LaunchUpTheRamp(speed, before);
        EXPECT_TRUE(world.RunUntil([&] { return Rules().IsLanded(); }, 20.0)) << "the car never touched down";
        world.RunFor(0.1);
        return Rules().RoundTotal();
    }

    engine::test::TestWorld world;
    ContentCatalogues catalogues;
    std::optional<TrackDescription> track;
    StuntSceneParts parts;
};

// The car is put on the ramp a few metres short of its lip, going up at a known speed; what it
// keeps over those metres is what gravity leaves it. A point leaving the lip at that speed and
// the ramp's angle would land Flight() ahead. The car lands shorter, never farther: its nose
// dips as its front wheels leave the lip first (so they touch down while its root is still above
// the ground) and its launch angle lags the ramp's; the rolling losses are small. Hence the band
// from 70% to 105% of the point's flight.
TEST_F(LongJumpScene, ALaunchedCarLandsAsFarAsItsSpeedCarriesItAndFartherWhenFaster) {
    const Ramp ramp = RampOf(*track);
    const float before = 6.0f;
    const float platformToLip = ramp.lip.z - PlatformZ(*track);
    int previous = -1;
    for (float speed : {20.0f, 26.0f, 32.0f}) {
        SCOPED_TRACE(speed);
        const float lipSpeed = std::sqrt(speed * speed - 2.0f * kGravity * before * std::sin(ramp.angle));
        const float ideal = platformToLip + Flight(lipSpeed, ramp.angle, ramp.lip.y);
        const int score = JumpOf(speed, before);
        EXPECT_GE(score, static_cast<int>(0.70f * ideal));
        EXPECT_LE(score, static_cast<int>(1.05f * ideal));
        EXPECT_GT(score, previous) << "a faster car flies farther";
        previous = score;
        EXPECT_EQ(static_cast<int>(Rules().LandPos().z - PlatformZ(*track)), score) << "measured at the touchdown";
        world.Scene().DestroyAll();
        world.RunFrames(1);
    }
}

// Thrown off the edge of the world in mid-jump the car never touches down: the jump scores 0 and
// the next round starts with a fresh car at the start, where before it would have waited forever.
TEST_F(LongJumpScene, ACarThatFallsOffTheWorldMidJumpScoresNothingAndTheEventGoesOn) {
    Enter();
    LaunchUpTheRamp(26.0f, 6.0f);
    ASSERT_TRUE(world.RunUntil([&] { return Rules().ActiveMode(); }, 5.0)) << "the run-up's end trigger fired";
    engine::LogCapture log;
    parts.session->Car()->CachedRigidbody()->SetPosition({1500.0f, 5.0f, 320.0f});
    ASSERT_TRUE(world.RunUntil([&] { return Rules().Round() == 1; }, 20.0));
    EXPECT_EQ(Rules().RoundScoresList(), std::vector<int>{0});
    EXPECT_TRUE(log.Contains("The car left the scene before it touched down; the jump scores 0"));
    EXPECT_TRUE(world.RunUntil(
        [&] { return parts.session->Car() && parts.session->Car()->GetTransform().Position().z < 5.0f; }, 5.0))
        << "a fresh car at the start";
}

// Off the run-up before the controls were taken away nothing was scored: the same round and
// attempt start again at the start.
TEST_F(LongJumpScene, ACarThatFallsOffBeforeTheJumpTriesTheSameRoundAgain) {
    Enter();
    parts.session->Car()->CachedRigidbody()->SetPosition({1500.0f, 5.0f, 100.0f});
    ASSERT_TRUE(world.RunUntil(
        [&] { return parts.session->Car() && parts.session->Car()->GetTransform().Position().x < 10.0f; }, 10.0));
    EXPECT_EQ(Rules().Round(), 0);
    EXPECT_TRUE(Rules().RoundScoresList().empty());
    EXPECT_FALSE(Rules().ActiveMode());
}

// Three rounds driven by the scripted driver: each jump scores, the notices follow the rounds,
// and the results window pays eight dollars and one XP a point into the stored profile.
TEST_F(LongJumpScene, TheScriptedDriverPlaysTheWholeEventIntoThePaidResults) {
    engine::LogCapture log;
    Enter({.scriptedDriver = true});
    engine::ui::UiDriver ui;
    EXPECT_EQ(ui.Text("Stunt/RoundHud/Round"), "Round 1/3");
    EXPECT_EQ(ui.Text("Stunt/RoundHud/Try"), "Attempt 1/2");
    ASSERT_TRUE(world.RunUntil([&] { return Rules().GameOver(); }, 240.0)) << "the event never ended";
    world.RunFrames(2);
    const std::vector<int>& scores = Rules().RoundScoresList();
    ASSERT_EQ(scores.size(), 3u);
    for (int score : scores) EXPECT_GT(score, 10) << "every jump flies";
    for (const char* line : {"Start new round 0", "Start new round 1", "Start new round 2"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_FALSE(log.Contains("Start new round 3"));
    const int total = Rules().TotalScores();
    EXPECT_TRUE(log.Contains("Done " + std::to_string(total)));
    EXPECT_TRUE(ui.IsVisible("Stunt/StuntResults/Panel/Exit"));
    EXPECT_FALSE(ui.IsVisible("Stunt/Hud/Buttons/Quit")) << "the driving HUD made way";
    EXPECT_EQ(ui.Text("Stunt/StuntResults/Panel/Total"), std::to_string(total));
    EXPECT_EQ(ui.Text("Stunt/StuntResults/Panel/RewardSoft"), std::to_string(8 * total));
    EXPECT_EQ(parts.results->Rows().size(), 3u);
    PlayerSave::LoadPlayer();
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 8 * total) << "paid and saved";
    EXPECT_EQ(PlayerSave::Instance()->TotalXp(), total);
}

// The quit button leaves in the middle of the event for the menu, and nothing is paid.
TEST_F(LongJumpScene, QuittingMidEventGoesToTheMenuUnpaid) {
    Enter();
    engine::ui::UiDriver ui;
    EXPECT_FALSE(ui.IsVisible("Stunt/Hud/Buttons/Reset")) << "a stunt car has no checkpoint to go back to";
    engine::LogCapture log;
    ASSERT_TRUE(ui.Click("Stunt/Hud/Buttons/Quit"));
    world.RunFrames(1);
    EXPECT_TRUE(log.Contains("MainMenu")) << "the menu was asked for";
    EXPECT_FALSE(Rules().GameOver());
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 0);
}

// A stunt file that cannot be played is named in the log and the scene heads back to the menu.
TEST(StuntSceneRefusal, ABrokenStuntFileLogsWhyAndGoesBackToTheMenu) {
    const std::filesystem::path source = ContentDir() / "tracks/Stunt_LongJump.json";
    const nlohmann::json good = nlohmann::json::parse(std::ifstream(source));
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* logged;
    };
    const Case cases[] = {
        {"no stunt section", [](nlohmann::json& j) { j.erase("stunt"); }, "field 'spawnPoints' is missing"},
        {"no end trigger", [](nlohmann::json& j) { j["stunt"].erase("endTrigger"); },
         "field 'stunt.endTrigger' is missing"},
        {"an unknown event", [](nlohmann::json& j) { j["stunt"]["event"]["kind"] = "Curling"; },
         "no stunt event of kind \"Curling\""},
        {"no start platform", [](nlohmann::json& j) { j["stunt"]["event"].erase("platformStart"); },
         "field 'stunt.event.platformStart' is missing"},
    };
    ContentCatalogues catalogues;
    catalogues.Load(ContentDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::test::TestWorld world;
        engine::test::TempDir content;
        std::filesystem::create_directories(content.Path() / "tracks");
        nlohmann::json broken = good;
        c.breakIt(broken);
        std::ofstream(content.Path() / "tracks/Stunt_LongJump.json") << broken.dump();
        engine::LogCapture log;
        StuntSceneParts parts = BuildStuntScene(world.Scene(), "Stunt_LongJump", catalogues, content.Path(), {});
        EXPECT_EQ(parts.session, nullptr);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("Stunt scene Stunt_LongJump:"));
        world.RunFrames(2);
        EXPECT_TRUE(log.Contains("MainMenu")) << "it asked for the menu";
        EXPECT_EQ(StuntController::Instance(), nullptr) << "no event runs";
        world.Scene().DestroyAll();
    }
}

}  // namespace
}  // namespace baton::test
