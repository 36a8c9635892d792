#pragma once
// A stunt scene of a target event (bowling, darts) built from its real track file, headless, on
// the real physics, driven by the scene's scripted driver: full throttle down the run-up,
// holding a line `aimX` metres to the right of the spawn (the run-ups run straight along +z).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/scenes/StuntScene.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "race/RoundHudController.h"
#include "stunts/session/StuntController.h"
#include "stunts/session/StuntPointsController.h"
#include "stunts/targets/RunUpDriver.h"
#include "tests/support/TestWorld.h"

namespace baton::test {

class TargetSceneTest : public ::testing::Test {
protected:
    static std::filesystem::path ContentDir() { return std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content"; }

    TargetSceneTest() {
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        PlayerSave::ResetInstance();
        catalogues.Load(ContentDir());
    }
    ~TargetSceneTest() override {
        world.Scene().DestroyAll();
        PlayerSave::ResetInstance();
    }

    /// Builds `mapId` with the scripted driver and runs until the first car is on the run-up.
    void Open(const std::string& mapId) {
        parts = BuildStuntScene(world.Scene(), mapId, catalogues, ContentDir(), {.scriptedDriver = true});
        ASSERT_NE(parts.session, nullptr) << mapId << " was refused";
        driver = dynamic_cast<RunUpDriver*>(parts.session->standardInput.Get());
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(world.RunUntilBackground([&] { return parts.session->Car() != nullptr; }));
    }

    /// Drives one attempt along `aimX` and runs until it has been scored (the event asked for the
    /// next car or moved on to the next round). `targetsLeft` gives the number of the round's
    /// targets still in play; the last number seen before the next round is kept in `leftAtEnd`.
    template <class TargetsLeft>
    void PlayAttempt(float aimX, TargetsLeft targetsLeft) {
        driver->offset = aimX;
        const int round = parts.rules->Round();
        const int tryNum = parts.rules->TryNum();
        ASSERT_TRUE(world.RunUntil([&] { return parts.rules->ActiveMode(); }, 60.0)) << "never reached the trigger";
        ASSERT_TRUE(world.RunUntil(
            [&] {
                if (parts.rules->Round() != round) return true;
                leftAtEnd = targetsLeft();
                return parts.rules->TryNum() != tryNum;
            },
            60.0))
            << "the attempt was never scored";
    }

    std::string ResultText() const { return parts.roundHud->resultTxt->Text(); }

    engine::test::TestWorld world;
    ContentCatalogues catalogues;
    StuntSceneParts parts;
    RunUpDriver* driver = nullptr;
    std::size_t leftAtEnd = 0;
};

}  // namespace baton::test
