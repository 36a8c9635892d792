/*
 * Starts the service on the constructing thread, so success and port are settled when the
 * constructor returns, then runs it on its own thread until destruction.
 */
#include "server/EmbeddedServer.h"

#include "server/RoomService.h"

namespace server {

EmbeddedServer::EmbeddedServer(ServerConfig config) {
    config.role = ServerRole::All;
    config.port = 0;
    config.gamePort = 0;
    config.bindAddress = "127.0.0.1";
    config.publicHost.clear();
    config.directory.clear();
    config.metricsPort = 0;
    service = std::make_unique<RoomService>(std::move(config));
    // A failed start leaves no thread to join and port at 0, but service still exists for the
    // destructor's Stop().
    if (!service->Start()) return;
    port = service->Port();
    thread = std::thread([this] { service->Run(); });
}

EmbeddedServer::~EmbeddedServer() {
    // Stop comes first, since the join waits for Run() to return.
    service->Stop();
    if (thread.joinable()) thread.join();
}

}  // namespace server
