#pragma once
// Test helpers for the room service: a real baton-server process on a free
// loopback port (stopped when the helper goes), and a headless NetClient that
// records every callback it gets.

#include "platform/net/NetClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {}) {
        const char* bin = std::getenv("BATON_BINARY_DIR");
        const std::string exe = std::string(bin ? bin : ".") + "/server/baton-server";
        logPath = std::filesystem::temp_directory_path() /
                  ("baton-server-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".log");
        std::vector<std::string> args{exe, "--port", "0", "--bind", "127.0.0.1"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        pid = fork();
        if (pid == 0) {
            const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        const std::regex listening("listening on 127\\.0\\.0\\.1:(\\d+)");
        for (int i = 0; i < 500 && port == 0; ++i) {
            std::smatch match;
            const std::string text = Log();
            if (std::regex_search(text, match, listening))
                port = uint16_t(std::stoi(match[1]));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_NE(port, 0) << "baton-server did not start: " << exe << "\n" << Log();
    }

    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove(logPath);
    }

    uint16_t Port() const { return port; }

    std::string Log() const {
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    static inline int counter = 0;
    pid_t pid = -1;
    uint16_t port = 0;
    std::filesystem::path logPath;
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

/// Pumps every client until `done` holds or `seconds` pass; whether it held.
inline bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (TestClient* c : clients) c->net.Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// Pumps for a fixed while, for checks that something does not happen.
inline void PumpFor(const std::vector<TestClient*>& clients, double seconds) {
    PumpUntil(
        clients, [] { return false; }, seconds);
}

}  // namespace server::test
