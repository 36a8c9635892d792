#pragma once
/// The bots of a game that runs its own room server: `baton-bots`, started beside the game's
/// executable for the embedded server, and stopped with the game (SIGTERM on destruction; the
/// system ends it too should the game die first). The fleet is a process of its own because the
/// engine's clock, scene loading and race session belong to one game per process.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace baton {

class BotFleetProcess {
public:
    /// Starts `executable` with `--server 127.0.0.1:PORT --count COUNT` and `extra` arguments;
    /// its output joins the game's. Logged and not running when it cannot start.
    BotFleetProcess(const std::filesystem::path& executable, uint16_t port, int count,
                    const std::vector<std::string>& extra);
    ~BotFleetProcess();
    BotFleetProcess(const BotFleetProcess&) = delete;
    BotFleetProcess& operator=(const BotFleetProcess&) = delete;

    bool IsRunning() const { return pid > 0; }

    /// `baton-bots` in the folder of the running executable.
    static std::filesystem::path BesideThisProgram();

private:
    pid_t pid = -1;
};

}  // namespace baton
