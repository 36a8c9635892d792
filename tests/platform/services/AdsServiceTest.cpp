// The ads service without a network: every call is a logged no-op, never a crash.
#include "platform/services/AdsService.h"

#include <gtest/gtest.h>

#include "platform/core/LogCapture.h"

namespace engine {
namespace {

TEST(AdsServiceTest, WithoutANetworkNothingIsAvailableAndCallsAreLogged) {
    AdsService::SetNetwork(nullptr);
    LogCapture log;
    int closed = 0;
    auto sub = AdsService::RewardedVideoAdClosed().Subscribe([&](const AdInfo&) { ++closed; });
    AdsService::Init(AdsService::Settings().appKey);
    AdsService::SetPaused(true);
    EXPECT_FALSE(AdsService::IsRewardedVideoAvailable());
    AdsService::ShowRewardedVideo();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(log.Contains(log::Level::Error, "show without an ads network installed"));
    EXPECT_EQ(AdsService::Settings().appKey, "e40f7a2c8");
}

}  // namespace
}  // namespace engine
