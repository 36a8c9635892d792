#pragma once
// Test helpers for the room service: a real baton-server process on a free
// loopback port (stopped when the helper goes), a redis-server for the
// cluster's directory, and a headless NetClient that records every callback
// it gets.

#include "platform/net/NetClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

namespace server::test {

/// A TCP port that was free a moment ago on 127.0.0.1.
inline uint16_t FreeTcpPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

/// A child process whose output goes to a log file; killed (SIGTERM) and reaped when the helper goes.
class ChildProcess {
public:
    ChildProcess(const std::string& exe, const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        logPath = std::filesystem::temp_directory_path() /
                  ("baton-child-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".log");
        std::vector<std::string> argv{exe};
        argv.insert(argv.end(), args.begin(), args.end());
        pid = fork();
        if (pid == 0) {
            const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execvp(exe.c_str(), raw.data());
            _exit(127);
        }
    }
    ~ChildProcess() {
        Kill(SIGTERM);
        std::filesystem::remove(logPath);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Sends `signal` and waits for the process to end.
    void Kill(int signal) {
        if (pid <= 0) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t Pid() const { return pid; }

    std::string Log() const {
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// The first number `pattern`'s group 1 matches in the log, waiting up to 30 s (a busy
    /// machine starts processes slowly); 0 if none.
    int WaitForLog(const std::string& pattern) const {
        const std::regex expression(pattern);
        for (int i = 0; i < 3000; ++i) {
            std::smatch match;
            const std::string text = Log();
            if (std::regex_search(text, match, expression)) return match.size() > 1 ? std::stoi(match[1]) : 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

private:
    static inline int counter = 0;
    pid_t pid = -1;
    std::filesystem::path logPath;
};

class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {},
                           const std::vector<std::pair<std::string, std::string>>& environment = {})
        : process(Executable(), Args(std::move(extraArgs)), environment) {
        port = uint16_t(process.WaitForLog("listening on 127\\.0\\.0\\.1:(\\d+)"));
        EXPECT_NE(port, 0) << "baton-server did not start: " << Executable() << "\n" << Log();
    }

    uint16_t Port() const { return port; }
    std::string Log() const { return process.Log(); }
    /// Whether the log shows `text` within 30 s.
    bool LogShows(const std::string& text) const {
        for (int i = 0; i < 3000; ++i) {
            if (Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    /// Ends the server with `signal` (SIGKILL: as if its machine died).
    void Kill(int signal) { process.Kill(signal); }

private:
    static std::string Executable() {
        const char* bin = std::getenv("BATON_BINARY_DIR");
        return std::string(bin ? bin : ".") + "/server/baton-server";
    }
    static std::vector<std::string> Args(std::vector<std::string> extra) {
        std::vector<std::string> args{"--port", "0", "--bind", "127.0.0.1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    ChildProcess process;
    uint16_t port = 0;
};

/// A redis-server on a free loopback port, saving nothing, for the cluster's directory.
class RedisProcess {
public:
    /// Whether redis-server is installed (scripts/setup installs it).
    static bool Available() { return std::system("command -v redis-server > /dev/null 2>&1") == 0; }

    RedisProcess()
        : port(FreeTcpPort()),
          process("redis-server",
                  {"--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "", "--appendonly", "no"}) {
        EXPECT_NE(process.WaitForLog("Ready to accept connections"), 0) << process.Log();
    }

    uint16_t Port() const { return port; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port); }
    /// Runs one redis-cli command against it; its output.
    std::string Command(const std::string& arguments) const {
        const std::string command = "redis-cli -p " + std::to_string(port) + " " + arguments + " 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
            pclose(pipe);
        }
        return out;
    }
    void Kill(int signal) { process.Kill(signal); }

private:
    uint16_t port;
    ChildProcess process;
};

/// A headless client of the room service that records what it is told.
struct TestClient : engine::net::INetCallbacks {
    explicit TestClient(uint16_t port, const std::string& version = "1.0") {
        engine::net::NetClientSettings s;
        s.port = port;
        s.sendRateHz = 50;
        net.SetSettings(s);
        net.SetGameVersion(version);
        net.AddCallbackTarget(this);
    }

    void OnConnectedToMaster() override { events.push_back("master"); }
    void OnJoinedLobby() override { events.push_back("lobby"); }
    void OnCreatedRoom() override { events.push_back("created"); }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnJoinRandomFailed(int32_t, const std::string&) override { events.push_back("random failed"); }
    void OnLeftRoom() override { events.push_back("left"); }
    void OnDisconnected(const std::string&) override { events.push_back("disconnected"); }
    void OnMasterClientSwitched(const engine::net::NetPlayer& p) override { masters.push_back(p.actorNumber); }
    void OnPlayerPropertiesUpdate(const engine::net::NetPlayer&, const engine::net::PropertyTable&) override {
        playerUpdates++;
    }
    void OnOperationFailed(engine::net::Op op, int32_t, const std::string&) override { failures.push_back(op); }

    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

    engine::net::NetClient net;
    std::vector<std::string> events;
    std::vector<int32_t> masters;
    std::vector<engine::net::Op> failures;
    int playerUpdates = 0;
};

/// Pumps every client until `done` holds or `seconds` pass; whether it held. The default is
/// generous: it only bounds a wait that fails, on a machine that may be busy with other tests.
inline bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (TestClient* c : clients) c->net.Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// Whether the lobby `net` is in lists the room `name`. The master learns of a room a few
/// milliseconds after its game server made it; until then a join by name or a random join
/// cannot find it.
inline bool ListsRoom(const engine::net::NetClient& net, const std::string& name) {
    const auto& rooms = net.RoomList();
    return std::any_of(rooms.begin(), rooms.end(), [&](const auto& r) { return r.name == name; });
}

/// Pumps for a fixed while, for checks that something does not happen.
inline void PumpFor(const std::vector<TestClient*>& clients, double seconds) {
    PumpUntil(
        clients, [] { return false; }, seconds);
}

}  // namespace server::test
