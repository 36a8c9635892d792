/*
 * Builds one process of the service from its settings and runs it. Start makes the signer and the
 * directory first, since the factories handed to the game loops and the master reach for both,
 * then opens the loops the role asks for and the metrics page; the first failure ends it. Run
 * gives each loop a thread and blocks until all have ended, which Stop asks them to do.
 */
#include "server/RoomService.h"

#include "platform/core/Log.h"
#include "server/LocalDirectory.h"
#include "server/MasterCore.h"
#include "server/RedisDirectory.h"
#include "server/ServerCore.h"
#include "server/ThreadName.h"

#include <fmt/format.h>

#include <random>
#include <thread>

namespace server {

namespace {

std::string RandomServerId() {
    std::random_device device;
    return fmt::format("g{:08x}", device());
}

}  // namespace

RoomService::RoomService(ServerConfig config_) : config(std::move(config_)) {
    if (config.serverId.empty()) config.serverId = RandomServerId();
    // The wildcard bind address is nothing a player can connect to, so loopback is announced
    // instead; players on other machines need publicHost set.
    if (config.publicHost.empty())
        config.publicHost = config.bindAddress == "0.0.0.0" ? "127.0.0.1" : config.bindAddress;
}

// Members go in reverse order of declaration, so the loops and the metrics page are gone before
// the board, signer and directory they use.
RoomService::~RoomService() = default;

bool RoomService::MakeDirectory() {
    if (config.directory.empty()) {
        directory = std::make_unique<LocalDirectory>(config.directoryTtlMs);
        return true;
    }
    std::string host;
    uint16_t port = 0;
    if (!RedisDirectory::ParseUrl(config.directory, host, port)) {
        engine::log::Error("server: bad directory {} (expected redis://HOST:PORT)", config.directory);
        return false;
    }
    // Only role game can do without reading the whole directory, as it has no master.
    auto redis = std::make_unique<RedisDirectory>(host, port, config, config.role != ServerRole::Game);
    redis->Start();
    directory = std::move(redis);
    engine::log::Info("server: directory in redis at {}:{}", host, port);
    return true;
}

// In role all the master holds config.port, so the loops start one above it unless gamePort is
// set: port 5000 gives 5001, 5002 and so on, while role game starts at 5000 itself. A first port
// of 0 stays 0 for each loop, meaning any free port.
uint16_t RoomService::GamePort(int loop) const {
    uint16_t first = config.port;
    if (config.role == ServerRole::All) first = config.gamePort ? config.gamePort : (config.port ? config.port + 1 : 0);
    return first == 0 ? 0 : static_cast<uint16_t>(first + loop);
}

bool RoomService::StartGameLoops(std::vector<std::string>& lines) {
    for (int i = 0; i < config.gameThreads; ++i) {
        ServerConfig loop = config;
        loop.port = GamePort(i);
        loop.serverId = fmt::format("{}-{}", config.serverId, i);
        auto game = std::make_unique<EnetServer>(
            loop, loop.serverId, [this, loop](Transport& transport, Metrics& metrics, uint16_t port) {
                Listing listing{directory.get(), {}};
                listing.entry.id = loop.serverId;
                listing.entry.host = loop.publicHost;
                // The port handed in, not loop.port, which may be 0 for any free one; the entry
                // has to name a port players can reach.
                listing.entry.port = port;
                listing.entry.capacity = loop.maxConnections;
                return std::make_unique<ServerCore>(loop, transport, metrics, signer.get(), std::move(listing));
            });
        if (!game->Start()) return false;
        game->ReportTo(board, board.Add("game"));
        lines.push_back(fmt::format("server: game server {} listening on {}:{} (announced as {}:{})", loop.serverId,
                                    config.bindAddress, game->Port(), config.publicHost, game->Port()));
        games.push_back(std::move(game));
    }
    return true;
}

bool RoomService::StartMaster(std::vector<std::string>& lines) {
    master = std::make_unique<EnetServer>(config, "master", [this](Transport& transport, Metrics& metrics, uint16_t) {
        return std::make_unique<MasterCore>(config, transport, metrics, *directory, *signer);
    });
    if (!master->Start()) return false;
    master->ReportTo(board, board.Add("master"));
    // Put in front so that the master is listed first although it starts after the game loops.
    lines.insert(lines.begin(), fmt::format("server: listening on {}:{} (master)", config.bindAddress, master->Port()));
    return true;
}

bool RoomService::Start() {
    // Role all signs and checks its own tickets; a cluster's are checked on
    // other machines, so their secret must be given (the settings refuse
    // to start without one).
    const std::string secret = config.ticketSecret.empty() ? TicketSigner::RandomSecret() : config.ticketSecret;
    if (secret.empty()) {
        engine::log::Error("server: cannot make a ticket secret");
        return false;
    }
    signer = std::make_unique<TicketSigner>(secret);
    if (!MakeDirectory()) return false;
    board.Watch(directory.get());
    std::vector<std::string> lines;
    if (config.role != ServerRole::Master && !StartGameLoops(lines)) return false;
    if (config.role != ServerRole::Game && !StartMaster(lines)) return false;
    if (config.metricsPort != 0) {
        if (!http.Listen(config.metricsPort, [this] { return board.Render(); })) return false;
        lines.push_back(fmt::format("server: metrics on 127.0.0.1:{}", http.Port()));
    }
    // Logged only now, so a start that fails halfway announces nothing as listening.
    for (const std::string& line : lines) engine::log::Info("{}", line);
    return true;
}

void RoomService::Run() {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < games.size(); ++i)
        threads.emplace_back([this, i] {
            NameThisThread(fmt::format("game-{}", i));
            games[i]->Run();
        });
    if (master)
        threads.emplace_back([this] {
            NameThisThread("master");
            master->Run();
        });
    for (std::thread& t : threads) t.join();
}

// Walks the list of loops without a lock, so Start must have returned before.
void RoomService::Stop() {
    for (auto& game : games) game->Stop();
    if (master) master->Stop();
}

uint16_t RoomService::Port() const {
    if (master) return master->Port();
    return games.empty() ? 0 : games.front()->Port();
}

std::vector<uint16_t> RoomService::GamePorts() const {
    std::vector<uint16_t> ports;
    for (const auto& game : games) ports.push_back(game->Port());
    return ports;
}

}  // namespace server
