/*
 * Turns player actions and ad impressions into analytics events. The static send functions build
 * an event name and pass it through Send to LogSafely, the one place that calls the service and
 * stops its exceptions. Impressions take a second path: Start subscribes to the ads service, and
 * each report becomes a parameter list that goes to LogSafely directly. Awake claims the shared
 * instance slot and OnDestroy gives it back, while the send functions never read it.
 */
#include "data/AnalyticsHelper.h"

#include <array>
#include <exception>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"

namespace baton {
namespace {

// Returns the pointer by reference, so Awake and OnDestroy assign the same slot that Instance
// reads.
AnalyticsHelper*& InstanceSlot() {
    static AnalyticsHelper* instance = nullptr;
    return instance;
}

// Returns an owning string; as a temporary it lives until the caller's full expression ends, so
// the view given to Send stays valid during the call.
std::string Join(std::string_view prefix, std::string_view part) {
    std::string name(prefix);
    name += part;
    return name;
}

/// Logs one event; analytics must never break the feature that reports it.
void LogSafely(std::string_view name, std::vector<engine::AnalyticsParameter> parameters) {
    try {
        engine::AnalyticsService::LogEvent(name, std::move(parameters));
    } catch (const std::exception& e) {
        engine::log::Error("Analytics event {} failed: {}", name, e.what());
    } catch (...) {
        engine::log::Error("Analytics event {} failed", name);
    }
}

std::vector<engine::AnalyticsParameter> ImpressionParameters(const engine::ImpressionData& d) {
    // A missing revenue is reported as 0, and the same number fills both "revenue" and "value".
    const double revenue = d.revenue.value_or(0.0);
    return {
        {"ad_platform", engine::AdsService::Settings().adPlatform},
        {"currency", d.country},
        {"ad_source", d.adNetwork},
        {"revenue", revenue},
        {"value", revenue},
        {"lifetime_Revenue", d.lifetimeRevenue.value_or(0.0)},
        {"ad_unit_name", d.instanceName},
        {"ad_format", d.adUnit},
        {"country", d.country},
        {"auction_Id", d.auctionId},
        {"instance_Id", d.instanceId},
        {"precision", d.precision},
        {"placement", d.placement},
        {"encrypted_CPM", d.encryptedCPM},
        {"segment_Name", d.segmentName},
        {"conversion_Value", d.conversionValue.value_or(std::int64_t{0})},
    };
}

}  // namespace

std::string AnalyticsEventsName(AnalyticsEvents event) {
    // Indexed by the enumerator's value, so the order here must match the enumeration.
    static constexpr std::array<const char*, 4> kNames = {"FirstOpenUpgrade", "Boostx2InEvent",
                                                          "OpenFirstChestInThirdLocation", "OpenChest"};
    auto index = static_cast<std::int32_t>(event);
    // The signed index lets negative values be caught before the cast to size_t: 3 gives
    // "OpenChest", 4 gives "4".
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return std::to_string(index);
    return kNames[static_cast<std::size_t>(index)];
}

AnalyticsHelper* AnalyticsHelper::Instance() { return InstanceSlot(); }

void AnalyticsHelper::Send(std::string_view name) { LogSafely(name, {}); }

void AnalyticsHelper::SendLevelStart(std::string_view id) { Send(Join("levelStart_", id)); }
void AnalyticsHelper::SendLevelClear(std::string_view id) { Send(Join("levelClear_", id)); }
void AnalyticsHelper::SendUnlockMap(std::string_view key) { Send(Join("UnlockMap_", key)); }
void AnalyticsHelper::SendBuyCar(std::string_view id) { Send(Join("buyCar_", id)); }
void AnalyticsHelper::SendSellCar(std::string_view id) { Send(Join("sellCar_", id)); }

void AnalyticsHelper::LeaseCar(std::string_view id, int variant) {
    // Id "a" with variant 2 gives "leaseCar_a_2".
    Send(Join(Join("leaseCar_", id), "_" + std::to_string(variant)));
}

void AnalyticsHelper::SendTuneChanged(std::string_view carId, std::string_view partId) {
    Send(Join(Join(Join("tuneChanged_", carId), "_"), partId));
}

void AnalyticsHelper::SendTuneChanged(std::string_view carId, CarPropTarget part) {
    SendTuneChanged(carId, CarPropTargetName(part));
}

void AnalyticsHelper::SendSpinGacha() { Send("spinGacha"); }
void AnalyticsHelper::SendBuyInHardShop(std::string_view productId) { Send(Join("buyInHardShop_", productId)); }
void AnalyticsHelper::SendHardShopOpen() { Send("HardShopOpen"); }
void AnalyticsHelper::SendAdsWatched(std::string_view rewardedTypeName) { Send(rewardedTypeName); }
void AnalyticsHelper::SendEvent(AnalyticsEvents event) { Send(AnalyticsEventsName(event)); }

void AnalyticsHelper::ImpressionSuccessEvent(const engine::ImpressionData* impression) {
    if (!impression) return;
    LogSafely("ad_impression", ImpressionParameters(*impression));
}

void AnalyticsHelper::Awake() {
    // A second facade leaves before claiming the slot, so the first one stays registered.
    if (InstanceSlot()) {
        SetEnabled(false);
        GetGameObject().GetScene()->Destroy(&GetGameObject());
        return;
    }
    InstanceSlot() = this;
    // Without a current scene manager the facade still becomes the instance, but is not marked to
    // outlive its scene.
    if (auto* scenes = engine::SceneManager::Current()) scenes->DontDestroyOnLoad(&GetGameObject());
}

void AnalyticsHelper::Start() {
    // The handler captures nothing, so it holds no pointer to this component; the stored
    // subscription lets OnDestroy end it.
    impressionSubscription_ = engine::AdsService::ImpressionDataReady().Subscribe(
        [](const engine::ImpressionData* impression) { ImpressionSuccessEvent(impression); });
}

void AnalyticsHelper::OnDestroy() {
    impressionSubscription_.Reset();
    // A duplicate being destroyed must not clear the slot that the first facade still holds.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

}  // namespace baton
