/*
 * Checks the lobby's player id generator, its test commands and its save reset against the real
 * player store. The fixture loads the profile before it creates the lobby. Tests then act through
 * the lobby and call LoadPlayer again to see what was really stored.
 */
#include <gtest/gtest.h>

#include "data/PlayerSave.h"
#include "data/PrefsHelper.h"
#include "platform/core/Clock.h"
#include "race/LobbyMode.h"
#include "tests/support/TestWorld.h"

namespace baton {
namespace {

class LobbyModeTest : public ::testing::Test {
protected:
    LobbyModeTest() {
        PlayerSave::LoadPlayer();
        lobby = world.Scene().CreateObject("Lobby")->AddComponent<LobbyMode>();
    }
    // The tick source and the profile are global, so both are put back here or they would leak
    // into the next test.
    ~LobbyModeTest() override {
        engine::Clock::ResetSource();
        PlayerSave::ResetInstance();
    }
    engine::test::TestWorld world;
    LobbyMode* lobby = nullptr;
};

TEST_F(LobbyModeTest, GeneratedIdIsTheLastFiveCharactersOfTheTickCount) {
    struct Case {
        engine::Clock::Ticks ticks;
        const char* id;
    };
    // Leading zeros are kept, and a count shorter than five digits is used whole.
    for (Case c : {Case{638396640000000042, "00042"}, Case{638396640000012345, "12345"}, Case{123, "123"}}) {
        engine::Clock::SetSourceForTests([t = c.ticks] { return t; });
        EXPECT_EQ(LobbyMode::GenerateRandomPlayerId(), c.id);
    }
}

TEST_F(LobbyModeTest, TestCommandsChangeThroughPropertiesAndSaveAtOnce) {
    auto p = lobby->Player();
    // Starting above the reward tells setting from adding: adding would give 1200000000. The
    // subscription comes afterwards, so this change is not counted.
    p->SetSoftMoney(700000000);
    int moneyEvents = 0;
    auto sub = p->EOnUpdateSoftMoney.Subscribe([&](int) { ++moneyEvents; });
    lobby->GetTestMoney();
    lobby->GetTestHardMoney();
    lobby->GetTestMints();
    lobby->AddTestXp();
    EXPECT_EQ(moneyEvents, 1);
    PlayerSave::LoadPlayer();
    auto stored = PlayerSave::Instance();
    EXPECT_EQ(stored->SoftMoney(), 500000000) << "set, not added";
    EXPECT_EQ(stored->HardMoney(), 1000);
    EXPECT_EQ(stored->Mints(), 5000);
    EXPECT_EQ(stored->TotalXp(), 500);
}

TEST_F(LobbyModeTest, ResetSaveDeletesTheStoreButKeepsTheRunningProfile) {
    auto p = lobby->Player();
    p->name = "Ann";
    p->SavePlayer();
    lobby->ResetSave();
    // The name survives in memory, and only the reload below shows that the store is empty.
    EXPECT_EQ(lobby->Player()->name, "Ann");
    PlayerSave::LoadPlayer();
    EXPECT_TRUE(PlayerSave::Instance()->name.empty()) << "nothing stored any more";
}

}  // namespace
}  // namespace baton
