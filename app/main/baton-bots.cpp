// Bots as room members without a window: a fleet of N bots that fill the rooms whose masters ask
// for them on the room service at --server, each bot a client of its own racing in a world of its
// own. Runs in real time (the bots are raced against people) until SIGINT or SIGTERM; --fast runs
// the bots' worlds on a virtual clock as fast as the machine allows, for test rooms of headless
// clients.

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "data/ContentCatalogues.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetClient.h"
#include "race/fleet/BotFleet.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested = true; }

std::string CheckServer(const std::string& text) {
    engine::net::NetClientSettings ignored;
    return engine::net::ParseServerAddress(text, ignored) ? std::string() : "expected HOST:PORT with a port 1..65535";
}

/// Frames of the loop's frame time; in real time each one waits for its moment on the wall clock.
void Run(engine::Loop& loop, bool fast) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(loop.FrameSeconds()));
    auto next = Clock::now();
    while (!stopRequested) {
        loop.RunFrame(loop.FrameSeconds());
        if (fast) continue;
        next += frame;
        // A machine that falls behind catches up at once rather than running ever later.
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Baton bots: bots that fill the rooms of a room service"};
    std::string server;
    std::string contentDir = baton::ContentCatalogues::DefaultContentDir().string();
    std::string dataDir;
    baton::BotFleetSettings settings;
    bool fast = false;
    cli.add_option("--server", server, "Room service HOST:PORT (a master)")
        ->required()
        ->check(CLI::Validator(CheckServer, ""))
        ->type_name("HOST:PORT");
    cli.add_option("--count", settings.count, "Bots in the fleet")
        ->check(CLI::Range(1, 64))
        ->default_val(settings.count)
        ->type_name("N");
    cli.add_option("--seed", settings.seed, "Seeds the bots' names, levels, cars and driving")
        ->default_val(settings.seed)
        ->type_name("S");
    cli.add_option("--content", contentDir, "Folder of the designer content")->type_name("DIR");
    cli.add_option("--data-dir", dataDir, "Folder of the bots' stored data (default: the game's, under bots/)")
        ->type_name("DIR");
    cli.add_flag("--fast", fast, "Run as fast as the machine allows rather than in real time (test rooms)");
    CLI11_PARSE(cli, argc, argv);
    engine::net::ParseServerAddress(server, settings.server);
    engine::SetDataDir(dataDir.empty() ? engine::DataDir() / "bots" : std::filesystem::path(dataDir));

    baton::ContentCatalogues catalogues;
    if (catalogues.Load(contentDir) != 0 || catalogues.carConfigSo.carConfigs.empty()) {
        engine::log::Error("baton-bots: the content at {} could not be read", contentDir);
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    {
        baton::BotFleet fleet(settings, {&catalogues, contentDir}, scenes);
        fleet.Start(loop);
        Run(loop, fast);
    }
    engine::log::Info("baton-bots: stopped");
    return 0;
}
