/*
 * Checks how command line flags and a JSON config file become one server configuration.
 * ParseServerArgs takes the arguments, reads the file named by --config and gives back either a
 * configuration or nothing, with the reason in the error text. The tests write such files to the
 * temporary directory and remove them again. They cover which source wins, input that must be
 * refused, and what the cluster roles cannot start without.
 */
#include "server/ServerConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace server {
namespace {

// The process id in the name keeps test runs side by side from sharing a file. The stream is a
// temporary, so the text is written and the file closed before the path is returned.
std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
    std::ofstream(path) << text;
    return path;
}

TEST(ServerConfigTest, FlagsWinOverTheConfigFile) {
    const auto file =
        WriteFile("baton-config", R"({"port": 9000, "maxRooms": 5, "appId": "other", "peerTimeoutMs": 20000,
                                     "sendThread": false})");
    std::string error;
    const auto config = ParseServerArgs({"--config", file.string(), "--port", "9100", "--tick-ms", "5"}, error);
    const auto flagged = ParseServerArgs({"--config", file.string(), "--send-thread"}, error);
    // Both parses need the file, so it goes only now, but before the first assertion that could
    // end the test early and leave it behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->port, 9100);
    EXPECT_EQ(config->maxRooms, 5);
    EXPECT_EQ(config->appId, "other");
    EXPECT_EQ(config->tickMs, 5);
    EXPECT_EQ(config->peerTimeoutMs, 20000);
    EXPECT_FALSE(config->sendThread);
    ASSERT_TRUE(flagged) << error;
    EXPECT_TRUE(flagged->sendThread);
    EXPECT_FALSE(ParseServerArgs({"--no-send-thread"}, error)->sendThread);
}

TEST(ServerConfigTest, BadInputIsReportedNotApplied) {
    const auto broken = WriteFile("baton-broken", R"({"port": "high"})");
    // Among them a missing file, a value of the wrong type and numbers out of range. A port of
    // 70000 does not fit 16 bits: cut down silently it would become 4464.
    const std::vector<std::vector<std::string>> cases = {
        {"--config", "/nonexistent/baton.json"},
        {"--config", broken.string()},
        {"--max-connections", "5000"},
        {"--port", "70000"},
        {"--peer-timeout-ms", "50"},
        {"--unknown"},
    };
    for (const auto& args : cases) {
        // New for each case, so a message left by the one before cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(ParseServerArgs(args, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
    std::filesystem::remove(broken);
}

TEST(ServerConfigTest, ClusterRolesNeedTheirDirectoryAndASecretThatIsNeverAFlag) {
    std::string error;
    const auto all = ParseServerArgs({"--game-threads", "4"}, error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->role, ServerRole::All);
    EXPECT_EQ(all->gameThreads, 4);
    EXPECT_FALSE(ParseServerArgs({"--role", "game"}, error)) << "no directory";
    EXPECT_NE(error.find("--directory"), std::string::npos);
    EXPECT_FALSE(ParseServerArgs({"--role", "master", "--directory", "redis://127.0.0.1:6390"}, error)) << "no secret";
    EXPECT_NE(error.find("BATON_TICKET_SECRET"), std::string::npos);
    EXPECT_FALSE(ParseServerArgs({"--role", "boss"}, error));
    EXPECT_FALSE(ParseServerArgs({"--ticket-secret", "x"}, error)) << "a secret on the command line shows in ps";

    // The secret refused as a flag is accepted from the file. The role comes from the file and the
    // directory from a flag, so the requirements must be checked on the two combined.
    const auto file = WriteFile("baton-cluster", R"({"role": "game", "ticketSecret": "sixteen bytes at least"})");
    const auto game = ParseServerArgs({"--config", file.string(), "--directory", "redis://10.0.0.2:6390"}, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->role, ServerRole::Game);
    EXPECT_EQ(game->ticketSecret, "sixteen bytes at least");
}

}  // namespace
}  // namespace server
