// baton-server: the room service as its own process, in the role its
// settings give (a master with game loops by default). Stops cleanly on
// SIGINT or SIGTERM.

#include "platform/core/Log.h"
#include "server/RoomService.h"
#include "server/ServerConfig.h"

#include <csignal>
#include <cstdio>

namespace {

server::RoomService* running = nullptr;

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
    server::RoomService service(*config);
    if (!service.Start()) return 1;
    running = &service;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    service.Run();
    running = nullptr;
    engine::log::Info("server: stopped");
    return 0;
}
