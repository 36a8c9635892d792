/*
 * Checks the events that AnalyticsHelper sends by placing an in-memory sink behind
 * engine::AnalyticsService and reading back names and parameters. The sink, the ad settings, the
 * data directory and the impression event are shared by the process, so the fixture resets the
 * sink after each test, and tests that change settings or the data directory restore them. Besides
 * the plain sends, the tests cover a failing service, the ad impression with its parameters, and a
 * second facade arriving with a new scene.
 */
#include "data/AnalyticsHelper.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace baton {
namespace {

using engine::AnalyticsParameter;

class AnalyticsHelperTest : public ::testing::Test {
protected:
    void SetUp() override { engine::AnalyticsService::SetSink(sink); }
    void TearDown() override { engine::AnalyticsService::ResetSink(); }

    // Created with the fixture, before SetUp() installs it, and kept here so that tests can read
    // what it recorded.
    std::shared_ptr<engine::MemoryAnalyticsSink> sink = std::make_shared<engine::MemoryAnalyticsSink>();
};

TEST_F(AnalyticsHelperTest, EachSendLogsOneEventUnderItsName) {
    struct Case {
        std::function<void()> send;
        std::string name;
    };
    // Most names are a prefix, an underscore and the argument as given: spaces stay, and an empty
    // level name leaves "levelStart_". SendAdsWatched() sends its argument alone, and
    // SendTuneChanged() takes either an enum value or a text.
    const std::vector<Case> cases = {
        {[] { AnalyticsHelper::SendLevelStart("Harbor Loop"); }, "levelStart_Harbor Loop"},
        {[] { AnalyticsHelper::SendLevelStart(""); }, "levelStart_"},
        {[] { AnalyticsHelper::SendLevelClear("Dart"); }, "levelClear_Dart"},
        {[] { AnalyticsHelper::SendUnlockMap("Canyon"); }, "UnlockMap_Canyon"},
        {[] { AnalyticsHelper::SendBuyCar("Pebble"); }, "buyCar_Pebble"},
        {[] { AnalyticsHelper::SendSellCar("Pebble"); }, "sellCar_Pebble"},
        {[] { AnalyticsHelper::LeaseCar("Nimbus", 2); }, "leaseCar_Nimbus_2"},
        {[] { AnalyticsHelper::SendTuneChanged("Nimbus", CarPropTarget::FrBumper); }, "tuneChanged_Nimbus_FrBumper"},
        {[] { AnalyticsHelper::SendTuneChanged("Nimbus", "Speed"); }, "tuneChanged_Nimbus_Speed"},
        {[] { AnalyticsHelper::SendSpinGacha(); }, "spinGacha"},
        {[] { AnalyticsHelper::SendBuyInHardShop("dp_pack_1"); }, "buyInHardShop_dp_pack_1"},
        {[] { AnalyticsHelper::SendHardShopOpen(); }, "HardShopOpen"},
        {[] { AnalyticsHelper::SendAdsWatched("AdsToCar"); }, "AdsToCar"},
        {[] { AnalyticsHelper::SendEvent(AnalyticsEvents::OpenFirstChestInThirdLocation); },
         "OpenFirstChestInThirdLocation"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty sink, so the comparison of the full name list also fails
        // when a call sends two events.
        sink->Clear();
        c.send();
        EXPECT_EQ(sink->Names(), std::vector<std::string>{c.name});
        EXPECT_TRUE(sink->Events().front().parameters.empty());
    }
}

TEST_F(AnalyticsHelperTest, ServiceErrorsAreLoggedNotPassedOn) {
    // Drops the memory sink so that events take the service's default route, which uses a file in
    // the data directory.
    engine::AnalyticsService::ResetSink();
    engine::test::TempDir dir;
    engine::SetDataDir(dir.Path());
    // A directory under the file's name blocks writing whatever rights the user has, while root
    // could still write to a read-only file.
    std::filesystem::create_directory(dir.Path() / engine::AnalyticsService::kFileName);  // cannot be appended to

    // Must exist before the sends, whose errors it is to record.
    engine::LogCapture log;
    engine::ImpressionData data;
    EXPECT_NO_THROW(AnalyticsHelper::SendSpinGacha());
    EXPECT_NO_THROW(AnalyticsHelper::ImpressionSuccessEvent(&data));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Analytics event spinGacha failed"));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Analytics event ad_impression failed"));
    // Done before `dir` goes out of scope, so the data directory does not keep pointing at a
    // removed folder; TearDown() resets only the sink.
    engine::SetDataDir({});
}

TEST_F(AnalyticsHelperTest, ImpressionIsForwardedWithItsSixteenParametersInOrder) {
    // The platform name comes from the service settings, not from the impression data.
    engine::AdsService::Settings().adPlatform = "mediator";
    engine::ImpressionData data;
    data.adNetwork = "net";
    // One figure feeds two parameters, "revenue" and "value", both 0.02.
    data.revenue = 0.02;  // lifetimeRevenue left unreported
    data.instanceName = "inst";
    data.adUnit = "rewarded";
    data.country = "NL";
    data.auctionId = "a1";
    data.instanceId = "i1";
    data.precision = "exact";
    data.placement = "garage";
    data.encryptedCPM = "x";
    data.segmentName = "s";
    data.conversionValue = 7;

    AnalyticsHelper::ImpressionSuccessEvent(&data);
    AnalyticsHelper::ImpressionSuccessEvent(nullptr);  // a report without data sends nothing
    // Settings() gives access to shared state, so the platform name must not carry over into other
    // tests.
    engine::AdsService::Settings() = {};

    ASSERT_EQ(sink->Names(), std::vector<std::string>{"ad_impression"});
    // Comparing whole vectors checks the order and number of the parameters as well as their
    // values.
    const std::vector<AnalyticsParameter> expected = {
        {"ad_platform", std::string("mediator")},
        {"currency", std::string("NL")},
        {"ad_source", std::string("net")},
        {"revenue", 0.02},
        {"value", 0.02},
        {"lifetime_Revenue", 0.0},  // not reported: sent as 0
        {"ad_unit_name", std::string("inst")},
        {"ad_format", std::string("rewarded")},
        {"country", std::string("NL")},
        {"auction_Id", std::string("a1")},
        {"instance_Id", std::string("i1")},
        {"precision", std::string("exact")},
        {"placement", std::string("garage")},
        {"encrypted_CPM", std::string("x")},
        {"segment_Name", std::string("s")},
        {"conversion_Value", std::int64_t{7}},
    };
    EXPECT_EQ(sink->Events().front().parameters, expected);
}

TEST_F(AnalyticsHelperTest, ALaterCopyOfTheFacadeRemovesItselfSoEachImpressionIsLoggedOnce) {
    engine::test::TestWorld world;
    // Created first, so this is the instance that must win over the later copy.
    auto* first = world.Scene().CreateObject("Analytics")->AddComponent<AnalyticsHelper>();
    world.Scenes().RegisterScene(
        "Next", [](engine::Scene& scene) { scene.CreateObject("Analytics")->AddComponent<AnalyticsHelper>(); });
    // A frame passes before the second scene loads, so the first facade is already in place as
    // Instance().
    world.RunFrames(1);
    EXPECT_EQ(AnalyticsHelper::Instance(), first);

    world.Scenes().LoadScene("Next");
    // Gives the scene load and the copy's removal time to take effect before the checks.
    world.RunFrames(2);

    EXPECT_EQ(AnalyticsHelper::Instance(), first);  // it survived the scene load
    // Fatal, since the next line goes through this pointer.
    ASSERT_NE(world.Scenes().GetScene("Next"), nullptr);
    EXPECT_EQ(world.Scenes().GetScene("Next")->Find("Analytics"), nullptr);  // the copy removed itself
    // Two listeners would mean that the copy is still subscribed and that each impression is
    // logged twice.
    EXPECT_EQ(engine::AdsService::ImpressionDataReady().ListenerCount(), 1u);
    engine::ImpressionData data;
    // Raised through the ads event rather than by a direct call, so this tests the subscription of
    // the surviving facade.
    engine::AdsService::ImpressionDataReady().Invoke(&data);
    EXPECT_EQ(sink->Names(), std::vector<std::string>{"ad_impression"});
}

}  // namespace
}  // namespace baton
