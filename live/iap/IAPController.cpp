#include "live/iap/IAPController.h"

#include <algorithm>
#include <exception>

#include "data/AnalyticsHelper.h"
#include "data/PlayerSave.h"
#include "menus/MakePurchase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PurchaseListener.h"
#include "platform/services/PurchaseService.h"
#include "platform/services/ui/PurchaseButton.h"

namespace baton {

namespace {

bool WasGranted(const PlayerSave& player, const std::string& transactionId) {
    const auto& ids = player.grantedTransactionIds;
    return !transactionId.empty() && std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

}  // namespace

void IAPController::OnBuy(const engine::Product& product) {
    const auto player = PlayerSave::Instance();
    if (!player) {
        engine::log::Error("Purchase {} of \"{}\" with no profile loaded: left unconfirmed", product.transactionId,
                           product.id);
        return;
    }
    const MintBattlePrize* prize = prizes.TryGetValue(product.id);
    if (WasGranted(*player, product.transactionId)) {
        engine::log::Info("Purchase {} of \"{}\" was granted before: not granted again", product.transactionId,
                          product.id);
        // Its car's listeners may not have stored what they make of it before the purchase was
        // confirmed: they hear of it again (they set what they store, so twice is once).
        Finish(product, prize);
        return;
    }
    AnalyticsHelper::SendBuyInHardShop(product.id);
    if (!prize) {
        engine::log::Error("Prize for id:{} not found", product.id);
        return;
    }
    const bool saved = MakePurchase(*player, "in-app product " + product.id, [&] {
        Grant(*player, *prize);
        if (!product.transactionId.empty()) player->grantedTransactionIds.push_back(product.transactionId);
    });
    // Unsaved, the grant is undone and the purchase stays unconfirmed: the store delivers it again.
    if (!saved) return;
    Finish(product, prize);
    OnBuyComplete.Invoke();
}

// The car's listeners first, the confirmation last: a kill in between delivers the purchase again.
void IAPController::Finish(const engine::Product& product, const MintBattlePrize* prize) {
    if (prize && prize->prizeType == MintBattlePrize::PrizeType::Car) RaiseBuyCar(prize->prizeCarId);
    engine::PurchaseService::ConfirmPendingPurchase(product);
}

void IAPController::Grant(PlayerSave& player, const MintBattlePrize& prize) {
    switch (prize.prizeType) {
        case MintBattlePrize::PrizeType::Currency:
            player.SetSoftMoney(player.SoftMoney() + prize.bpPrize);
            player.SetHardMoney(player.HardMoney() + prize.dpPrize);
            break;
        case MintBattlePrize::PrizeType::Car: {
            CarSave car;
            car.id = prize.prizeCarId;
            player.cars.push_back(car);
            break;
        }
        case MintBattlePrize::PrizeType::X2Boost:
            player.ActivateX2Boost();
            break;
    }
}

// The car is saved by now: a failing listener must not stop the purchase from completing.
void IAPController::RaiseBuyCar(const std::string& carId) {
    try {
        EOnBuyCar.Invoke(carId);
    } catch (const std::exception& e) {
        engine::log::Error("A listener of a bought car ({}) failed: {}", carId, e.what());
    }
}

void IAPController::Start() {
    if (listener) Listen(*listener);
}

// Start of every component of the new scene has run by now, the profile's load included.
void IAPController::Update() {
    if (listening || !listener) return;
    listening = true;
    listener->GetGameObject().SetActive(true);
}

void IAPController::Listen(engine::PurchaseButton& button) {
    subscriptions.push_back(button.OnPurchaseComplete.Subscribe([this](const engine::Product& p) { OnBuy(p); }));
}

void IAPController::Listen(engine::PurchaseListener& listener) {
    subscriptions.push_back(listener.OnPurchaseComplete.Subscribe([this](const engine::Product& p) { OnBuy(p); }));
}

}  // namespace baton
