/*
 * Turns the command line, an optional JSON file and one environment variable into a ServerConfig.
 * ParseServerArgs looks for the file's path first and loads it over the defaults, then lets the
 * flags write to the same object, so flags win. CheckCluster comes last, because role, directory
 * and secret may come from different sources and can be judged only once all are in. Failures come
 * back as an empty result or false, with the reason in `error`.
 */
#include "server/ServerConfig.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

namespace server {

namespace {

// A missing key leaves `out` alone, so the default stays. A value of the wrong type throws, which
// LoadServerConfigFile turns into its error text.
template <class T>
void ReadKey(const nlohmann::json& json, const char* key, T& out) {
    if (json.contains(key)) out = json.at(key).get<T>();
}

// Runs ahead of the real parse, since the file must be loaded before the flags are applied. The
// bound keeps a --config at the very end, with no value after it, from reading past the list.
std::string ConfigPathIn(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--config") return args[i + 1];
    return {};
}

const std::map<std::string, ServerRole> kRoles = {
    {"all", ServerRole::All}, {"master", ServerRole::Master}, {"game", ServerRole::Game}};

constexpr size_t kMinSecretBytes = 16;

// Each option is bound to a field of `c` that already holds the default or the file's value, and a
// flag that is not given leaves it alone. Ranges include both ends. The ticket secret has no flag:
// it comes from the file or the environment. connectBurstPerAddress and unlimitedAddresses have
// none either and are read from the file.
void AddClusterOptions(CLI::App& app, ServerConfig& c) {
    // The transformer turns the name, in any letter case, into its enum value.
    app.add_option("--role", c.role, "all (master and game loops), master or game")
        ->transform(CLI::CheckedTransformer(kRoles, CLI::ignore_case));
    app.add_option("--game-threads", c.gameThreads, "game loops of this process")->check(CLI::Range(1, 64));
    app.add_option("--game-port", c.gamePort, "first game loop's port in role all (0: after --port)");
    app.add_option("--directory", c.directory, "shared directory of a cluster, redis://HOST:PORT");
    app.add_option("--public-host", c.publicHost, "host players reach the game loops at");
    app.add_option("--server-id", c.serverId, "directory name of this game server (default: random)");
    app.add_option("--ticket-ttl-ms", c.ticketTtlMs)->check(CLI::Range(1000, 600000));
    app.add_option("--heartbeat-ms", c.heartbeatMs)->check(CLI::Range(50, 60000));
    app.add_option("--directory-ttl-ms", c.directoryTtlMs)->check(CLI::Range(200, 600000));
    app.add_option("--directory-refresh-ms", c.directoryRefreshMs)->check(CLI::Range(20, 60000));
    app.add_option("--directory-grace-ms", c.directoryGraceMs)->check(CLI::Range(0, 3600000));
    app.add_option("--max-connections-per-address", c.maxConnectionsPerAddress)->check(CLI::Range(1, 4095));
    app.add_option("--connects-per-address-per-minute", c.connectsPerAddressPerMinute)->check(CLI::Range(1, 1000000));
}

void AddOptions(CLI::App& app, ServerConfig& c) {
    // Bound to no field: ConfigPathIn has already taken the path, and the flag is declared so that
    // the parser accepts it and the help shows it.
    app.add_option("--config", "JSON file with any of the settings below (flags win)");
    AddClusterOptions(app, c);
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
                   "housekeeping cadence of a loop (time-to-lives, lobby lists, directory, metrics)")
        ->check(CLI::Range(0, 100));
    app.add_option("--pass-gap-us", c.passGapUs, "least wait between two passes of a loop")
        ->check(CLI::Range(0, 100000));
    // The leading ! makes the second name store false, so --no-send-thread can undo a file that
    // turns it on.
    app.add_flag("--send-thread,!--no-send-thread", c.sendThread,
                 "each game loop sends from a thread of its own (on by default)");
    app.add_option("--max-message-bytes", c.maxMessageBytes)->check(CLI::Range(64, 16 * 1024));
    app.add_option("--rate", c.messagesPerSecond, "messages per second per connection")->check(CLI::Range(1, 100000));
    app.add_option("--burst", c.messageBurst, "messages allowed above the rate at once")->check(CLI::Range(1, 100000));
    app.add_option("--max-malformed", c.maxMalformed)->check(CLI::Range(1, 1000000));
    app.add_option("--hello-timeout-ms", c.helloTimeoutMs)->check(CLI::Range(100, 600000));
    app.add_option("--peer-timeout-ms", c.peerTimeoutMs, "drop a connection silent for this long")
        ->check(CLI::Range(100, 600000));
    app.add_option("--socket-buffer-bytes", c.socketBufferBytes, "UDP receive and send buffer")
        ->check(CLI::Range(64 * 1024, 1 << 30));
    app.add_option("--metrics-port", c.metricsPort, "loopback HTTP port of the counters (0 = off)");
}

void ReadClusterKeys(const nlohmann::json& json, ServerConfig& c) {
    if (json.contains("role")) {
        const auto role = ParseServerRole(json.at("role").get<std::string>());
        // Thrown inside LoadServerConfigFile's try, so it reaches the caller as "bad config file",
        // the path and this text.
        if (!role) throw std::runtime_error("role must be all, master or game");
        c.role = *role;
    }
    ReadKey(json, "gameThreads", c.gameThreads);
    ReadKey(json, "gamePort", c.gamePort);
    ReadKey(json, "directory", c.directory);
    ReadKey(json, "publicHost", c.publicHost);
    ReadKey(json, "serverId", c.serverId);
    ReadKey(json, "ticketSecret", c.ticketSecret);
    ReadKey(json, "ticketTtlMs", c.ticketTtlMs);
    ReadKey(json, "heartbeatMs", c.heartbeatMs);
    ReadKey(json, "directoryTtlMs", c.directoryTtlMs);
    ReadKey(json, "directoryRefreshMs", c.directoryRefreshMs);
    ReadKey(json, "directoryGraceMs", c.directoryGraceMs);
    ReadKey(json, "maxConnectionsPerAddress", c.maxConnectionsPerAddress);
    ReadKey(json, "connectsPerAddressPerMinute", c.connectsPerAddressPerMinute);
    ReadKey(json, "connectBurstPerAddress", c.connectBurstPerAddress);
    ReadKey(json, "unlimitedAddresses", c.unlimitedAddresses);
}

// A cluster needs its directory and a secret every master and game server
// shares; only role all, one process, can do without either.
std::string CheckCluster(ServerConfig& c) {
    // A variable that is set but empty counts as not set. The override applies in role all too, so
    // it stands before the role check; with no secret at all, RoomService::Start makes a random
    // one for that role.
    if (const char* secret = std::getenv("BATON_TICKET_SECRET"); secret && *secret) c.ticketSecret = secret;
    if (c.role == ServerRole::All) return {};
    if (c.directory.empty()) return "roles master and game need --directory redis://HOST:PORT";
    // Counted in bytes: 15 are refused, 16 pass.
    if (c.ticketSecret.size() < kMinSecretBytes)
        return fmt::format(
            "roles master and game need a ticket secret of at least {} bytes (BATON_TICKET_SECRET or "
            "\"ticketSecret\" in the config file)",
            kMinSecretBytes);
    return {};
}

}  // namespace

// Needs the exact lower-case name, so "Master" gives nothing here while --role takes it.
std::optional<ServerRole> ParseServerRole(const std::string& text) {
    const auto it = kRoles.find(text);
    if (it == kRoles.end()) return std::nullopt;
    return it->second;
}

// Values are written as they are read, so after a failure `c` may hold part of the file and should
// be dropped, as ParseServerArgs does. Keys it does not know are ignored.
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
        ReadKey(json, "passGapUs", c.passGapUs);
        ReadKey(json, "sendThread", c.sendThread);
        ReadKey(json, "maxMessageBytes", c.maxMessageBytes);
        ReadKey(json, "messagesPerSecond", c.messagesPerSecond);
        ReadKey(json, "messageBurst", c.messageBurst);
        ReadKey(json, "maxMalformed", c.maxMalformed);
        ReadKey(json, "helloTimeoutMs", c.helloTimeoutMs);
        ReadKey(json, "peerTimeoutMs", c.peerTimeoutMs);
        ReadKey(json, "socketBufferBytes", c.socketBufferBytes);
        ReadKey(json, "metricsPort", c.metricsPort);
        ReadClusterKeys(json, c);
    } catch (const std::exception& e) {
        error = "bad config file " + path + ": " + e.what();
        return false;
    }
    // The flags' range checks do not run on file values, so these two are held to the same bounds
    // here: 5000 connections in the file become 4095, where the flag would be refused.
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
    // CLI11 takes a vector of arguments last first, popping from its back. The program name must
    // not be in `args`.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // A call for help ends like a failure, with the help text in place of a reason.
        error = app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    // An empty string means the settings hold together, so `error` is cleared on success.
    error = CheckCluster(config);
    if (!error.empty()) return std::nullopt;
    return config;
}

}  // namespace server
