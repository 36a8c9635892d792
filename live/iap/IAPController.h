#pragma once
/// Grants what a completed in-app purchase gives, exactly once per store transaction.
///
/// Connected to every purchase button of the menu and to the ready-made purchase listener (which
/// takes purchases delivered again at start). The listener is switched on at the first frame,
/// once the scene's entry has loaded the profile the grants go to. For a purchase:
///  - a transaction id the profile already lists as granted is not granted again (a purchase
///    delivered again after a crash between save and confirm): a car's EOnBuyCar is raised again
///    for listeners that may have missed it, then it is confirmed;
///  - otherwise "buyInHardShop_<id>" is reported; an id without a prize logs "Prize for id:<id>
///    not found" and the purchase stays unconfirmed (a later build with the prize grants it);
///  - otherwise the grant and the transaction id go into the profile in one save; only once that
///    save is on disk are EOnBuyCar raised for a car (failures of its listeners are logged), the
///    purchase confirmed and OnBuyComplete raised. A failed save undoes the grant and leaves
///    the purchase unconfirmed, so the store delivers it again.
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "live/offers/MintBattlePrize.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"

namespace engine {
class PurchaseButton;
class PurchaseListener;
struct Product;
}  // namespace engine

namespace baton {

class PlayerSave;

class IAPController : public engine::Component {
public:
    /// What each product id grants (of the record only prizeType, prizeCarId, bpPrize, dpPrize).
    SerializableDictionary<std::string, MintBattlePrize> prizes;

    /// Raised after a product has been granted and saved.
    static inline engine::Event<> OnBuyComplete;
    /// Raised when a product has given a car (after it is saved in the profile).
    static inline engine::Event<const std::string&> EOnBuyCar;

    /// Grants a completed purchase of `product` (see the file comment).
    void OnBuy(const engine::Product& product);

    /// Grants what `button` (respectively the listener) reports, while this controller lives.
    void Listen(engine::PurchaseButton& button);
    void Listen(engine::PurchaseListener& listener);

    /// A listener on an inactive object of its own, listened to and switched on at the first
    /// frame. Set by the scene; optional.
    engine::PurchaseListener* listener = nullptr;

    void Start() override;
    void Update() override;

private:
    static void Grant(PlayerSave& player, const MintBattlePrize& prize);
    void Finish(const engine::Product& product, const MintBattlePrize* prize);
    void RaiseBuyCar(const std::string& carId);

    std::vector<engine::Subscription> subscriptions;
    bool listening = false;
};

}  // namespace baton
