// The game executable: parses the command line, registers the scenes, opens
// the window (or runs headless) and runs the frame loop.

#include "app/main/SceneRegistry.h"
#include "data/ContentCatalogues.h"
#include "platform/app/App.h"
#include "platform/app/AppOptions.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPump.h"
#include "platform/ui/SpriteRegistry.h"
#include "race/fleet/BotFleetProcess.h"
#include "server/EmbeddedServer.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Frames a scripted headless race may take at most (about 46 hours of game time).
constexpr int kScriptedRaceFrames = 10'000'000;

/// CLI11 check of --server: "" when `text` is a host and a port 1..65535.
std::string CheckServer(const std::string& text) {
    engine::net::NetClientSettings ignored;
    return engine::net::ParseServerAddress(text, ignored) ? std::string() : "expected HOST:PORT with a port 1..65535";
}

/// Points the shared room-service client at --server, or at an in-process server on a free
/// loopback port (kept alive in `embedded`) so a single install plays online races.
void ConnectRoomService(const std::string& address, std::unique_ptr<server::EmbeddedServer>& embedded) {
    auto& client = engine::net::NetClient::Shared();
    engine::net::NetClientSettings settings = client.Settings();
    if (address.empty()) {
        embedded = std::make_unique<server::EmbeddedServer>();
        if (!embedded->IsRunning()) {
            // The menus still work; online races will report that they cannot connect.
            engine::log::Error("The in-process room server could not start; online races need --server HOST:PORT");
            return;
        }
        settings.host = "127.0.0.1";
        settings.port = embedded->Port();
        engine::log::Info("Room server on loopback port {}", settings.port);
    } else {
        engine::net::ParseServerAddress(address, settings);
    }
    client.SetSettings(settings);
}

/// Bots for the rooms of the in-process server, so a player alone is not left racing alone.
std::unique_ptr<baton::BotFleetProcess> StartBots(const server::EmbeddedServer* embedded, int count,
                                                  const baton::SceneContext& context) {
    if (!embedded || !embedded->IsRunning() || count <= 0) return nullptr;
    return std::make_unique<baton::BotFleetProcess>(
        baton::BotFleetProcess::BesideThisProgram(), embedded->Port(), count,
        std::vector<std::string>{"--content", context.contentDir.string(), "--data-dir",
                                 (engine::DataDir() / "bots").string()});
}

/// The client's callbacks arrive between frames, in every scene.
void AddNetPump(engine::SceneManager& scenes) {
    engine::Scene* scene = scenes.ActiveScene();
    if (scene == nullptr) return;
    engine::GameObject* pump = scene->CreateObject("RoomServicePump");
    pump->AddComponent<engine::net::NetPump>();
    scenes.DontDestroyOnLoad(pump);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Baton, the car game"};
    engine::AppOptions options;
    baton::SceneContext context;
    context.contentDir = baton::ContentCatalogues::DefaultContentDir();
    std::string dataDir;
    std::string scene;
    std::string size;
    std::string screenshot;
    int bots = 7;
    cli.add_option("--content", context.contentDir,
                   "Folder of the designer content (default: $BATON_CONTENT_DIR, else the checkout's content/)")
        ->type_name("DIR");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the profile and settings (default: $BATON_DATA_DIR, else ~/.local/share/baton)")
        ->type_name("DIR");
    cli.add_flag("--headless", options.headless, "Run without a window (bots, tests, servers without a display)");
    cli.add_option("--scene", scene, "Start in this scene (default: the menu, or ui-gallery while there is no menu)")
        ->type_name("NAME");
    cli.add_option("--screenshot", screenshot, "After --frames frames, write the window as PNG to this file and exit")
        ->type_name("FILE");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    cli.add_option("--size", size, "Window size WxH in screen coordinates (default 1280x720)")->type_name("WxH");
    cli.add_option("--server", context.serverAddress,
                   "Room server HOST:PORT (default: an in-process server on loopback)")
        ->check(CLI::Validator(CheckServer, ""))
        ->type_name("HOST:PORT");
    cli.add_option("--room-players", context.raceRun.roomPlayers,
                   "A race scene started with --scene waits for this many players in its room (default 1)")
        ->check(CLI::Range(1, 8))
        ->type_name("N");
    cli.add_flag("--drive", context.raceRun.scriptedDriver,
                 "A race scene drives the local car along the track and plays the race end by itself, as fast as "
                 "the machine allows when headless (test clients, bots)");
    cli.add_option("--freeze-at", context.raceRun.freezeAt,
                   "With --drive, stop dead in the countdown or after the first counted crossing (for kill tests)")
        ->check(CLI::IsMember({"countdown", "lap"}))
        ->type_name("WHEN");
    cli.add_option("--bots", bots, "Bots beside the in-process room server, filling rooms that ask for them (0: none)")
        ->check(CLI::Range(0, 64))
        ->default_val(bots)
        ->type_name("N");
    CLI11_PARSE(cli, argc, argv);
    context.raceRun.playRaceEnd = context.raceRun.scriptedDriver;
    // A scripted headless race runs on the virtual clock until its pilot ends the program.
    if (context.raceRun.scriptedDriver && options.headless && options.frames <= 0) options.frames = kScriptedRaceFrames;

    if (!size.empty()) {
        const auto parsed = engine::ParseSize(size);
        if (!parsed) {
            engine::log::Error("--size must be WxH with each side 64..16384, got \"{}\"", size);
            return 2;
        }
        options.width = parsed->first;
        options.height = parsed->second;
    }
    if (!screenshot.empty()) {
        if (options.headless || options.frames <= 0) {
            engine::log::Error("--screenshot needs a window and --frames N");
            return 2;
        }
        options.screenshot = screenshot;
    }
    if (!dataDir.empty()) {
        engine::SetDataDir(dataDir);
    }

    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    baton::RegisterScenes(scenes, context);
    const std::string start = scene.empty() ? baton::DefaultScene(scenes) : scene;
    if (!scenes.IsRegistered(start)) {
        engine::log::Error("Unknown scene \"{}\"", start);
        return 2;
    }
    engine::ui::SpriteRegistry::Instance().LoadFolder(context.contentDir / "sprites");
    std::unique_ptr<server::EmbeddedServer> embedded;
    ConnectRoomService(context.serverAddress, embedded);
    const std::unique_ptr<baton::BotFleetProcess> fleet = StartBots(embedded.get(), bots, context);
    // Headless runs keep the silent audio device; a window brings the speakers (or, with no
    // output device, a line in the log and a silent game).
    if (!options.headless) engine::AudioSystem::Instance().OpenDevice();
    scenes.LoadScene(start);
    AddNetPump(scenes);
    // A run the game itself ended as failed (a scripted race cut off) says so.
    int rc = engine::RunApp(loop, options);
    if (rc == 0) rc = loop.ExitCode();
    engine::AudioSystem::Instance().Reset();  // closes the output before the program's statics go
    return rc;
}
