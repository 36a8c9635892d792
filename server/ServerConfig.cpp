#include "server/ServerConfig.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace server {

namespace {

template <class T>
void ReadKey(const nlohmann::json& json, const char* key, T& out) {
    if (json.contains(key)) out = json.at(key).get<T>();
}

std::string ConfigPathIn(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--config") return args[i + 1];
    return {};
}

void AddOptions(CLI::App& app, ServerConfig& c) {
    app.add_option("--config", "JSON file with any of the settings below (flags win)");
    app.add_option("--port", c.port, "UDP port (0 = any free port)");
    app.add_option("--bind", c.bindAddress, "address to bind");
    app.add_option("--app-id", c.appId, "application id clients must present");
    app.add_option("--max-connections", c.maxConnections)->check(CLI::Range(1, 4095));
    app.add_option("--max-rooms", c.maxRooms)->check(CLI::Range(1, 1000000));
    app.add_option("--max-players", c.maxPlayersPerRoom, "largest room capacity")->check(CLI::Range(1, 255));
    app.add_option("--max-objects-per-player", c.maxObjectsPerPlayer)->check(CLI::Range(1, 1024));
    app.add_option("--empty-room-ttl-ms", c.emptyRoomTtlMs)->check(CLI::Range(0, 3600000));
    app.add_option("--max-player-ttl-ms", c.maxPlayerTtlMs)->check(CLI::Range(0, 3600000));
    app.add_option("--tick-ms", c.tickMs,
                   "length of one loop tick (the loop receives, handles and sends once per tick)")
        ->check(CLI::Range(0, 100));
    app.add_option("--max-message-bytes", c.maxMessageBytes)->check(CLI::Range(64, 16 * 1024));
    app.add_option("--rate", c.messagesPerSecond, "messages per second per connection")->check(CLI::Range(1, 100000));
    app.add_option("--burst", c.messageBurst, "messages allowed above the rate at once")->check(CLI::Range(1, 100000));
    app.add_option("--max-malformed", c.maxMalformed)->check(CLI::Range(1, 1000000));
    app.add_option("--hello-timeout-ms", c.helloTimeoutMs)->check(CLI::Range(100, 600000));
    app.add_option("--socket-buffer-bytes", c.socketBufferBytes, "UDP receive and send buffer")
        ->check(CLI::Range(64 * 1024, 1 << 30));
    app.add_option("--metrics-port", c.metricsPort, "loopback HTTP port of the counters (0 = off)");
}

}  // namespace

bool LoadServerConfigFile(const std::string& path, ServerConfig& c, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read config file " + path;
        return false;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(in);
        ReadKey(json, "port", c.port);
        ReadKey(json, "bindAddress", c.bindAddress);
        ReadKey(json, "appId", c.appId);
        ReadKey(json, "maxConnections", c.maxConnections);
        ReadKey(json, "maxRooms", c.maxRooms);
        ReadKey(json, "maxPlayersPerRoom", c.maxPlayersPerRoom);
        ReadKey(json, "maxObjectsPerPlayer", c.maxObjectsPerPlayer);
        ReadKey(json, "emptyRoomTtlMs", c.emptyRoomTtlMs);
        ReadKey(json, "maxPlayerTtlMs", c.maxPlayerTtlMs);
        ReadKey(json, "tickMs", c.tickMs);
        ReadKey(json, "maxMessageBytes", c.maxMessageBytes);
        ReadKey(json, "messagesPerSecond", c.messagesPerSecond);
        ReadKey(json, "messageBurst", c.messageBurst);
        ReadKey(json, "maxMalformed", c.maxMalformed);
        ReadKey(json, "helloTimeoutMs", c.helloTimeoutMs);
        ReadKey(json, "socketBufferBytes", c.socketBufferBytes);
        ReadKey(json, "metricsPort", c.metricsPort);
    } catch (const std::exception& e) {
        error = "bad config file " + path + ": " + e.what();
        return false;
    }
    c.maxConnections = std::clamp(c.maxConnections, 1, 4095);
    c.maxMessageBytes = std::clamp(c.maxMessageBytes, 64, 16 * 1024);
    return true;
}

std::optional<ServerConfig> ParseServerArgs(const std::vector<std::string>& args, std::string& error) {
    ServerConfig config;
    const std::string path = ConfigPathIn(args);
    if (!path.empty() && !LoadServerConfigFile(path, config, error)) return std::nullopt;

    CLI::App app{"baton-server: the room service"};
    AddOptions(app, config);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        error = app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    return config;
}

}  // namespace server
