#pragma once
/// The one door through which the game reports player actions to the analytics service.
///
/// The send operations are static and work with or without a live facade component; each
/// logs exactly one event under the fixed names below and never lets an error of the analytics
/// service reach the caller (it is written to the error log instead). The component part only
/// forwards the ads service's impression reports as "ad_impression": the first facade created
/// becomes `Instance` and survives scene loads; a copy that a later scene brings along destroys
/// its object, so each impression is logged once.
///
/// Event names: "levelStart_"+id, "levelClear_"+id, "UnlockMap_"+key, "buyCar_"+id,
/// "sellCar_"+id, "leaseCar_"+id+"_"+variant, "tuneChanged_"+carId+"_"+partId, "spinGacha",
/// "buyInHardShop_"+id, "HardShopOpen", the rewarded type's name, the AnalyticsEvents name.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/CarPropTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine {
struct ImpressionData;
}

namespace baton {

/// Events no feature sends yet; reported under the enumerator's name.
enum class AnalyticsEvents : std::int32_t {
    FirstOpenUpgrade = 0,
    Boostx2InEvent = 1,
    OpenFirstChestInThirdLocation = 2,
    OpenChest = 3,
};

/// The enumerator's name; a value outside the enumeration gives its decimal number.
std::string AnalyticsEventsName(AnalyticsEvents event);

class AnalyticsHelper : public engine::Component {
public:
    /// The live facade, or nullptr before the first one is created (and after it is destroyed).
    static AnalyticsHelper* Instance();

    /// A race or stunt event starts: the map's display name, or "LongJump"/"Bowling"/"Dart".
    static void SendLevelStart(std::string_view id);
    /// A race finish window opens or a stunt event ends; same id as SendLevelStart.
    static void SendLevelClear(std::string_view id);
    static void SendUnlockMap(std::string_view key);
    static void SendBuyCar(std::string_view id);
    static void SendSellCar(std::string_view id);
    /// A lease is confirmed; `variant` is the chosen lease option's index.
    static void LeaseCar(std::string_view id, int variant);
    static void SendTuneChanged(std::string_view carId, std::string_view partId);
    static void SendTuneChanged(std::string_view carId, CarPropTarget part);
    static void SendSpinGacha();
    static void SendBuyInHardShop(std::string_view productId);
    static void SendHardShopOpen();
    /// A rewarded video was closed; the event name is the reward type's name ("AdsToCar").
    static void SendAdsWatched(std::string_view rewardedTypeName);
    static void SendEvent(AnalyticsEvents event);
    /// Logs "ad_impression" with its sixteen parameters; a report without data (nullptr) is
    /// ignored.
    static void ImpressionSuccessEvent(const engine::ImpressionData* impression);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void Send(std::string_view name);

    engine::Subscription impressionSubscription_;
};

}  // namespace baton
