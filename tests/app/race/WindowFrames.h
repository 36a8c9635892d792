#pragma once
// The game in a real window for the tests that play it under Xvfb: the menu and race scenes on
// the shared room-service client, frames drawn and presented (the last one optionally kept as a
// picture in build/artifacts) or bare loop frames while nothing needs drawing, and the clicks of
// a new player from the first car to the track choice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/scenes/MainMenuScene.h"
#include "app/scenes/RaceScene.h"
#include "platform/app/AppWindow.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPump.h"
#include "platform/render/RenderDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "race/session/StandardNetGame.h"

namespace baton {

inline std::filesystem::path ArtifactDir() { return std::filesystem::path(BATON_TEST_BINARY_DIR) / "artifacts"; }

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Frames {
    engine::AppWindow& window;
    engine::Loop& loop;
    engine::SceneManager& scenes;
    bool drawing = true;
    /// Each frame waits for its moment on the wall clock, so game time keeps pace with processes
    /// outside the test (a bot fleet) that run in real time.
    bool realTime = false;

    void Run(int n, const char* shot = nullptr) {
        for (int i = 0; i < n; ++i) {
            window.BeginFrame();
            loop.RunFrame(loop.FrameSeconds());
            KeepPace();
            if (shot != nullptr && i == n - 1) {
                glm::ivec2 size = window.DrawableSize();
                ASSERT_TRUE(engine::SaveScreenshot(ArtifactDir() / shot, size.x, size.y));
            }
            window.Present();
        }
    }
    /// Runs drawn frames until `done` holds, at most `frames` of them.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Run(1);
        return done();
    }
    /// Runs undrawn frames (the world's renderer switched off) until `done` holds.
    bool Fast(const std::function<bool()>& done, int frames) {
        auto* renderer = scenes.FindObjectOfType<engine::RenderDriver>();
        if (renderer) renderer->SetEnabled(false);
        drawing = false;
        for (int i = 0; i < frames && !done(); ++i) loop.RunFrame(loop.FrameSeconds());
        drawing = true;
        if (renderer) renderer->SetEnabled(true);
        return done();
    }

    void KeepPace() {
        using Clock = std::chrono::steady_clock;
        if (!realTime) return;
        const auto gameTime = std::chrono::duration_cast<Clock::duration>(Seconds(engine::Time::UnscaledTimeSeconds()));
        if (paceStart == Clock::time_point{}) paceStart = Clock::now() - gameTime;
        std::this_thread::sleep_until(paceStart + gameTime);
    }
    using Seconds = std::chrono::duration<double>;
    /// The wall clock's moment of game time 0, taken at the first paced frame.
    std::chrono::steady_clock::time_point paceStart{};
};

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
    const std::string binary = (std::filesystem::path(BATON_TEST_BINARY_DIR) / "tests/app/race/test_race_app").string();
    const std::string cmd =
        "BATON_RACE_XVFB_CHILD=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1920x1080x24' '" + binary +
        "' --gtest_filter=" + filter;
    return std::system(cmd.c_str());
}

}  // namespace baton
