#include "server/EmbeddedServer.h"

#include "server/EnetServer.h"

namespace server {

EmbeddedServer::EmbeddedServer(ServerConfig config) {
    config.port = 0;
    config.bindAddress = "127.0.0.1";
    config.metricsPort = 0;
    server = std::make_unique<EnetServer>(std::move(config));
    if (!server->Start()) return;
    port = server->Port();
    thread = std::thread([this] { server->Run(); });
}

EmbeddedServer::~EmbeddedServer() {
    server->Stop();
    if (thread.joinable()) thread.join();
}

}  // namespace server
