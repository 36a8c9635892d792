#pragma once
// The game in a real window for the tests that play it under Xvfb: the menu and race scenes on
// the shared room-service client, and the clicks of a new player from the first car to the track
// choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/scenes/MainMenuScene.h"
#include "app/scenes/RaceScene.h"
#include "platform/app/AppWindow.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPump.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "race/session/StandardNetGame.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/app/WindowFrames.h"

namespace baton {

inline StandardNetGame::Phase RacePhase() {
    StandardNetGame* race = StandardNetGame::Instance();
    return race ? race->CurrentPhase() : StandardNetGame::Phase::LoadingModels;
}

/// The game in a 1280x720 window, in the main menu, its shared client pointed at the room server
/// on loopback `port`.
struct GameWindow {
    std::unique_ptr<engine::AppWindow> window;
    engine::SceneManager scenes;
    engine::Loop loop{scenes};
    std::optional<Frames> frames;
    engine::Subscription uiHook;
    engine::ui::UiDriver ui;

    /// False (and a failure) when no window opens.
    bool Open(uint16_t port, const RaceRunOptions& raceRun) {
        auto& client = engine::net::NetClient::Shared();
        engine::net::NetClientSettings settings = client.Settings();
        settings.port = port;
        client.SetSettings(settings);
        window = engine::AppWindow::Create("Baton", 1280, 720);
        if (!window) {
            ADD_FAILURE() << "no window";
            return false;
        }
        engine::ui::UiSystem::Instance().SetScreenSize(glm::vec2(window->DrawableSize()));
        frames.emplace(Frames{*window, loop, scenes});
        uiHook = loop.AddUiHook([this](float) {
            if (frames->drawing) window->DrawUi();
        });
        SceneContext context;
        context.contentDir = std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content";
        context.raceRun = raceRun;
        RegisterMenuScenes(scenes, context);
        RegisterRaceScenes(scenes, context);
        engine::ui::SpriteRegistry::Instance().LoadFolder(context.contentDir / "sprites");
        scenes.LoadScene(std::string(kMainMenuSceneName));
        engine::GameObject* pump = scenes.ActiveScene()->CreateObject("RoomServicePump");
        pump->AddComponent<engine::net::NetPump>();
        scenes.DontDestroyOnLoad(pump);
        return true;
    }

    /// A new player's way to the standard track choice, with `track` picked and start ready to
    /// press; `raceModeShot` and `trackChoiceShot` keep pictures of the two windows.
    bool PickTrack(const std::string& track, const char* raceModeShot = nullptr,
                   const char* trackChoiceShot = nullptr) {
        frames->Run(30);
        if (!ui.Click("Menu/FirstCar/Panel/Select")) return false;
        frames->Run(10);
        if (!ui.Click("Menu/Lobby/Panel/Race")) return false;
        frames->Run(20, raceModeShot);
        if (!ui.Click("Menu/RaceMode/Panel/Standard") || !ui.Click("Menu/MapSelectStandard/Panel/Tracks/" + track))
            return false;
        auto* start = ui.Find<engine::ui::Button>("Menu/MapSelectStandard/Panel/Start");
        if (!start || !frames->Until([&] { return start->Interactable(); }, 600)) return false;
        frames->Run(10, trackChoiceShot);
        return true;
    }
};

/// Runs the tests of this binary that `filter` names under xvfb-run, as the child that does the
/// work (BATON_RACE_XVFB_CHILD set); its exit status.
inline int RunUnderXvfb(const std::string& filter) {
    return engine::test::RunTestsUnderXvfb(
        std::filesystem::path(BATON_TEST_BINARY_DIR) / "tests/app/race/test_race_app", "BATON_RACE_XVFB_CHILD", filter);
}

}  // namespace baton
