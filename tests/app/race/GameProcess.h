#pragma once
// The game as a process for end-to-end tests: `baton` started with a data folder of its own and
// its log captured in a file, waited for, killed for real (SIGKILL), and its stored profile read
// back afterwards.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/C.h"
#include "data/PlayerSave.h"
#include "platform/core/DataDir.h"
#include "platform/store/SettingsStore.h"

namespace baton::test {

inline std::filesystem::path GameBinary() { return std::filesystem::path(BATON_TEST_BINARY_DIR) / "app/baton"; }
inline std::filesystem::path SourceDir() { return BATON_TEST_SOURCE_DIR; }

class GameProcess {
public:
    /// Starts `baton` with `args` and --data-dir `dataDir` (created); the log goes to
    /// dataDir/log.txt. `env` entries ("NAME=value") are added to the environment; `launcher`
    /// (a program and its arguments, xvfb-run say) runs the game.
    GameProcess(const std::filesystem::path& dataDir, std::vector<std::string> args, std::vector<std::string> env = {},
                std::vector<std::string> launcher = {})
        : dataDir(dataDir), logPath(dataDir / "log.txt") {
        std::filesystem::create_directories(dataDir);
        args.insert(args.begin(), {GameBinary().string(), "--data-dir", dataDir.string(), "--content",
                                   (SourceDir() / "content").string()});
        args.insert(args.begin(), launcher.begin(), launcher.end());
        pid = fork();
        if (pid != 0) return;
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        for (std::string& e : env) putenv(e.data());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ~GameProcess() { Kill(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Waits up to `seconds` of real time for the process to end; its exit code, or nothing.
    std::optional<int> Wait(double seconds) {
        if (exitCode) return exitCode;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return exitCode;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }
    /// Waits up to `seconds` for a log line containing `text`.
    bool WaitForLog(const std::string& text, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    /// SIGKILL: no goodbye reaches the server, the connection just goes silent.
    void Kill() {
        if (exitCode || pid <= 0) return;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        exitCode = 128 + SIGKILL;
    }

    std::string Log() const {
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// The first group of the last match of `pattern` in the log, or "".
    std::string LastLogMatch(const std::string& pattern) const {
        const std::regex line(pattern);
        std::string found;
        const std::string text = Log();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
            found = (*it)[1];
        return found;
    }

    /// The profile the process stored (read once it has ended).
    std::unique_ptr<PlayerSave> StoredProfile() const {
        engine::SettingsStore store(dataDir / engine::SettingsStore::kFileName);
        std::optional<std::string> json = store.GetString(C::PlayerSavePrefsKey);
        std::string error;
        return json ? PlayerSave::FromJson(*json, error) : nullptr;
    }

    const std::filesystem::path dataDir;

private:
    std::filesystem::path logPath;
    pid_t pid = -1;
    std::optional<int> exitCode;
};

}  // namespace baton::test
