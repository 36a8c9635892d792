/*
 * Forks and executes the bot program with its arguments, and on destruction ends it and waits for
 * it.
 */
#include "race/fleet/BotFleetProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

#include "platform/core/Log.h"

namespace baton {

BotFleetProcess::BotFleetProcess(const std::filesystem::path& executable, uint16_t port, int count,
                                 const std::vector<std::string>& extra) {
    if (!std::filesystem::exists(executable)) {
        engine::log::Error("The bots could not start: there is no {}", executable.string());
        return;
    }
    std::vector<std::string> args{executable.string(), "--server", "127.0.0.1:" + std::to_string(port), "--count",
                                  std::to_string(count)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must not grow or change from here
    // until execv.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken before the fork, so the child can compare it with its parent.
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // Bots of a game that is gone have nobody to race with.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl; one already gone shows as a
        // changed parent id.
        if (getppid() != parent) _exit(0);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers copied from the game.
        _exit(127);
    }
    if (pid < 0) {
        engine::log::Error("The bots could not start ({})", std::error_code(errno, std::generic_category()).message());
        return;
    }
    engine::log::Info("Bots: {} bots of {} for the room server on port {}", count, executable.string(), port);
}

BotFleetProcess::~BotFleetProcess() {
    // kill with -1 or 0 would signal many processes instead of one.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::filesystem::path BotFleetProcess::BesideThisProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // /opt/game/baton gives /opt/game/baton-bots; if the link cannot be read, the bare relative
    // name remains.
    return (error ? std::filesystem::path() : self.parent_path()) / "baton-bots";
}

}  // namespace baton
