/*
 * Checks what AnalyticsService records for an event and where it goes: a JSON line in the data
 * folder by default, or a sink installed with SetSink. Data folder, clock and sink are
 * process-wide, so the fixture sets a temporary folder and a fixed time before each test and
 * resets all three afterwards.
 */
#include "platform/services/AnalyticsService.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/DataDir.h"
#include "platform/services/JsonLinesAnalyticsSink.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDataDir(dir.Path());
        // 2026-05-01 12:00:00.250 UTC
        Clock::SetSourceForTests([] { return Clock::FromUnixSeconds(1777636800) + Clock::kTicksPerSecond / 4; });
    }
    void TearDown() override {
        AnalyticsService::ResetSink();
        Clock::ResetSource();
        SetDataDir({});
    }

    // Reads the file afresh on each call. If it doesn't exist the stream fails to open, the loop
    // never runs and the list is empty.
    std::vector<std::string> FileLines() const {
        std::ifstream in(dir.Path() / AnalyticsService::kFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempDir dir;
};

TEST_F(AnalyticsServiceTest, AppendsOneTypedJsonLinePerEventToTheDataFolder) {
    AnalyticsService::LogEvent("spinGacha");
    // The byte 0xff can't occur in valid UTF-8. 9007199254740993 is 2^53 + 1, the first whole
    // number a double can't hold; a detour through double would turn it into 9007199254740992.
    AnalyticsService::LogEvent("ad_impression", {{"ad_source", std::string("net\xff")},
                                                 {"revenue", 0.25},
                                                 {"conversion_Value", std::int64_t{9007199254740993}}});

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"name":"spinGacha","parameters":[],"time":"2026-05-01T12:00:00.250Z"})");
    auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["name"], "ad_impression");
    const auto& p = second["parameters"];
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]["name"], "ad_source");
    EXPECT_EQ(p[0]["type"], "string");
    // invalid UTF-8 from an ad network is replaced, not a lost line
    EXPECT_EQ(p[0]["value"], "net\xEF\xBF\xBD");
    EXPECT_EQ(p[1]["type"], "double");
    EXPECT_DOUBLE_EQ(p[1]["value"].get<double>(), 0.25);
    EXPECT_EQ(p[2]["type"], "int64");
    // a 64-bit integer beyond a double's precision survives exactly
    EXPECT_EQ(p[2]["value"].get<std::int64_t>(), 9007199254740993);
}

TEST_F(AnalyticsServiceTest, AnUnwritableFileIsAnErrorForTheCaller) {
    // A folder at the file's path makes opening it for writing fail, whatever rights the test runs
    // with.
    std::filesystem::create_directory(dir.Path() / AnalyticsService::kFileName);
    EXPECT_THROW(AnalyticsService::LogEvent("HardShopOpen"), AnalyticsError);
}

TEST_F(AnalyticsServiceTest, MemorySinkReceivesEventsInsteadOfTheFile) {
    auto sink = std::make_shared<MemoryAnalyticsSink>();
    AnalyticsService::SetSink(sink);
    AnalyticsService::LogEvent("a");
    AnalyticsService::LogEvent("b", {{"n", std::int64_t{3}}});

    EXPECT_EQ(sink->Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sink->Events()[1].parameters, (std::vector<AnalyticsParameter>{{"n", std::int64_t{3}}}));
    // Exact equality works only because the fixture holds the clock still.
    EXPECT_EQ(sink->Events()[1].utcTicks, Clock::UtcNowTicks());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / AnalyticsService::kFileName));
}

}  // namespace
}  // namespace engine
