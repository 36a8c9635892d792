#pragma once
// One player at the track choice, for tests: a scene manager and loop of its own (so two
// players in one process each load their own track), a room-service client of its own, a
// canvas named after the player holding the race-mode and track-choice windows in a manager
// opened on the race mode, and a stand-in scene per map id that counts how often it was built.
// Construct every client before running any frame (a new loop restarts the game clock).

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/ContentCatalogues.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "race/NetStandardMode.h"
#include "race/choice/MapSelectArcadeWindow.h"
#include "race/choice/MapSelectStandardWindow.h"
#include "race/choice/MapSelectStuntWindow.h"
#include "race/choice/TrackChoiceWindows.h"

namespace baton::test {

struct ChoiceClient {
    ChoiceClient(const std::string& name, const ContentCatalogues& catalogues, uint16_t port = 0) {
        engine::net::NetClientSettings settings;
        settings.port = port;
        net.SetSettings(settings);
        scene = &scenes.CreateScene(name);
        canvas = &engine::ui::CreateCanvas(*scene, name);
        windows = BuildTrackChoiceWindows(*canvas, catalogues);
        for (MapSelectStandardWindow* online : {Standard(), static_cast<MapSelectStandardWindow*>(windows.arcade)}) {
            online->netStandardMode = std::make_unique<NetStandardMode>(net);
            online->sceneManager = &scenes;
        }
        manager = scene->CreateObject("Windows")->AddComponent<WindowManager>();
        RegisterTrackChoiceWindows(*manager, windows);
        manager->Init({});
        manager->Open(WindowID::RaceMode, true);
    }

    /// `mapId` becomes a scene of one object that counts its builds in `loads`.
    void AddTrackScene(const std::string& mapId) {
        scenes.RegisterScene(mapId, [this, mapId](engine::Scene& s) {
            s.CreateObject("TrackStandIn");
            ++loads[mapId];
        });
    }
    /// Whether the scene named `sceneName` is loaded in this player's game.
    bool Loaded(const std::string& sceneName) const { return scenes.GetScene(sceneName) != nullptr; }

    MapSelectStandardWindow* Standard() const { return windows.standard; }
    NetStandardMode& Net() const { return *windows.standard->netStandardMode; }
    bool CanStart() const { return windows.standard->startButton->Interactable(); }
    /// The path of a widget below this player's canvas.
    std::string Path(const std::string& below) const { return canvas->Name() + "/" + below; }

    // Declared first so it goes last: the windows' network sessions use it until they go.
    engine::net::NetClient net;
    engine::SceneManager scenes;
    engine::Loop loop{scenes};
    engine::Scene* scene = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    TrackChoiceWindows windows;
    WindowManager* manager = nullptr;
    std::map<std::string, int> loads;
};

/// Runs one frame of every client in `running` and pumps the room-service client of every one
/// in `pumped` (a player whose game is paused still answers the server), until `done` holds or
/// `maxRealSeconds` of real time pass; every frame also gives the server a millisecond. Whether
/// `done` held.
inline bool RunUntil(const std::vector<ChoiceClient*>& running, const std::function<bool()>& done,
                     const std::vector<ChoiceClient*>& pumped = {}, double maxRealSeconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        for (ChoiceClient* c : running) {
            c->loop.RunFrames(1);
            c->net.Pump();  // sends what the frame asked for at once, as the game's pump does
        }
        for (ChoiceClient* c : pumped) c->net.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace baton::test
