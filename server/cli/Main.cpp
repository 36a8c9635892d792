// baton-server: the room service as its own process. Stops cleanly on
// SIGINT or SIGTERM.

#include "platform/core/Log.h"
#include "server/EnetServer.h"
#include "server/ServerConfig.h"

#include <csignal>
#include <cstdio>

namespace {

server::EnetServer* running = nullptr;

void OnSignal(int) {
    if (running) running->Stop();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto config = server::ParseServerArgs(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!config) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return error.find("Usage") != std::string::npos ? 0 : 2;
    }
    server::EnetServer server(*config);
    if (!server.Start()) return 1;
    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    server.Run();
    engine::log::Info("server: stopped");
    return 0;
}
