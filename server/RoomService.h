#pragma once
// One process of the room service, in its role: a master (lobby and
// matchmaking) with `gameThreads` game loops (role all, what the game
// embeds), a master alone, or game loops alone (roles of a cluster). Every
// loop is an EnetServer on its own port and thread; they meet through the
// directory, inside the process or in Redis, and the masters send players
// to the game loops with signed tickets. The metrics page, when asked for,
// covers every loop of the process.

#include "server/Directory.h"
#include "server/EnetServer.h"
#include "server/MetricsBoard.h"
#include "server/MetricsHttp.h"
#include "server/ServerConfig.h"
#include "server/TicketSigner.h"

#include <memory>
#include <vector>

namespace server {

class RoomService {
public:
    explicit RoomService(ServerConfig config);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    /// Binds every loop (and the metrics port) and joins the directory;
    /// false, with the reason logged, if any of it fails.
    bool Start();
    /// Runs every loop on its own thread until Stop().
    void Run();
    /// Ends Run(); safe from any thread and from a signal handler.
    void Stop();
    /// The port clients connect to: the master's, or the first game loop's in role game.
    uint16_t Port() const;
    std::vector<uint16_t> GamePorts() const;

private:
    bool MakeDirectory();
    bool StartGameLoops(std::vector<std::string>& lines);
    bool StartMaster(std::vector<std::string>& lines);
    uint16_t GamePort(int loop) const;

    ServerConfig config;
    std::unique_ptr<Directory> directory;
    std::unique_ptr<TicketSigner> signer;
    MetricsBoard board;
    MetricsHttp http;
    std::unique_ptr<EnetServer> master;
    std::vector<std::unique_ptr<EnetServer>> games;
};

}  // namespace server
