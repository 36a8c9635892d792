#include "server/ServerConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace server {
namespace {

std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
    std::ofstream(path) << text;
    return path;
}

TEST(ServerConfigTest, FlagsWinOverTheConfigFile) {
    const auto file = WriteFile("baton-config", R"({"port": 9000, "maxRooms": 5, "appId": "other"})");
    std::string error;
    const auto config = ParseServerArgs({"--config", file.string(), "--port", "9100", "--tick-ms", "5"}, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->port, 9100);
    EXPECT_EQ(config->maxRooms, 5);
    EXPECT_EQ(config->appId, "other");
    EXPECT_EQ(config->tickMs, 5);
}

TEST(ServerConfigTest, BadInputIsReportedNotApplied) {
    const auto broken = WriteFile("baton-broken", R"({"port": "high"})");
    const std::vector<std::vector<std::string>> cases = {
        {"--config", "/nonexistent/baton.json"},
        {"--config", broken.string()},
        {"--max-connections", "5000"},
        {"--port", "70000"},
        {"--unknown"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(ParseServerArgs(args, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace server
