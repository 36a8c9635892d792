/*
 * Keeps the whole service in one static State, which is also the listener the store reports to.
 * Purchase notes who started it and calls the store; the store's answer comes back through State,
 * where TakeOrigin pairs it with the starter by product id. A completed purchase without a starter
 * goes to the first catching receiver, or waits in unrouted until a registration brings one. The
 * receivers are shared by all of this and outlive a restart of the service, while the other state
 * is reset.
 */
#include "platform/services/PurchaseService.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/PurchaseReceiver.h"

namespace engine {

namespace {

// A purchase awaiting its answer; origin is null when no receiver was given or when it has
// unregistered since.
struct InFlight {
    std::string productId;
    PurchaseReceiver* origin = nullptr;
};

struct State : StoreListener {
    ProductCatalogue catalogue;
    std::unique_ptr<Store> store;
    // Set once the store has reported its products; until then TellFetched and FindProduct hold
    // back the catalogue's data.
    bool fetched = false;
    // Not owned, in order of registration, so a receiver must unregister before it is destroyed.
    std::vector<PurchaseReceiver*> receivers;
    /// Purchases started and not yet answered, oldest first.
    std::vector<InFlight> inFlight;
    /// Completed purchases no receiver has taken yet.
    std::vector<Product> unrouted;

    bool IsRegistered(const PurchaseReceiver* r) const {
        return r && std::find(receivers.begin(), receivers.end(), r) != receivers.end();
    }

    /// The starter of the oldest unanswered purchase of `productId` (null when it has gone),
    /// taken off the list.
    PurchaseReceiver* TakeOrigin(const std::string& productId) {
        // Two unanswered purchases of the same product are told apart by age alone: if A started
        // one and then B, the first answer goes to A and the second to B.
        auto it =
            std::find_if(inFlight.begin(), inFlight.end(), [&](const InFlight& f) { return f.productId == productId; });
        if (it == inFlight.end()) return nullptr;
        PurchaseReceiver* origin = it->origin;
        inFlight.erase(it);
        return origin;
    }

    PurchaseReceiver* Catcher() const {
        auto it =
            std::find_if(receivers.begin(), receivers.end(), [](PurchaseReceiver* r) { return r->CatchesUnrouted(); });
        return it == receivers.end() ? nullptr : *it;
    }

    void TellFetched(PurchaseReceiver& r) const {
        if (!fetched || r.ReceiverProductId().empty()) return;
        if (const Product* p = catalogue.Find(r.ReceiverProductId())) r.ProductFetched(*p);
    }

    void ProductsFetched(const ProductCatalogue&) override {
        fetched = true;
        // The loop runs over a copy because a receiver may register or unregister others from its
        // callback, and IsRegistered skips those that have left since the copy was made.
        const auto snapshot = receivers;
        for (PurchaseReceiver* r : snapshot) {
            if (IsRegistered(r)) TellFetched(*r);
        }
    }

    void PurchaseCompleted(const Product& product) override {
        // Taken before the catalogue check, so that the entry leaves the list even when the
        // product turns out to be unknown.
        PurchaseReceiver* origin = TakeOrigin(product.id);
        if (!catalogue.Find(product.id)) {
            log::Error("Purchase {} of product \"{}\", which the catalogue lacks: left unconfirmed",
                       product.transactionId, product.id);
            return;
        }
        PurchaseReceiver* to = origin ? origin : Catcher();
        if (!to) {
            unrouted.push_back(product);
            return;
        }
        to->PurchaseCompleted(product);
    }

    void PurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        log::Info("Purchase of \"{}\" not completed: {}", product.id, FailureReasonName(reason));
        // Without a registered starter the failure is only logged; catching receivers do not hear
        // of it.
        if (PurchaseReceiver* origin = TakeOrigin(product.id)) origin->PurchaseFailed(product, reason);
    }

    void PurchaseDeferred(const Product& product) override {
        log::Info("Purchase of \"{}\" deferred by the store", product.id);
        if (PurchaseReceiver* origin = TakeOrigin(product.id)) origin->PurchaseDeferred(product);
    }

    void DeliverUnrouted() {
        PurchaseReceiver* to = Catcher();
        if (!to || unrouted.empty()) return;
        // The list is emptied before the calls, so a handler that registers another receiver
        // cannot have the same purchases delivered twice.
        const std::vector<Product> waiting = std::exchange(unrouted, {});
        for (const Product& p : waiting) to->PurchaseCompleted(p);
    }
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void PurchaseService::Initialize(ProductCatalogue catalogue, std::unique_ptr<Store> store) {
    State& s = S();
    s.catalogue = std::move(catalogue);
    s.store = std::move(store);
    s.fetched = false;
    s.inFlight.clear();
    s.unrouted.clear();
    // Must come last: the store calls back from inside this call, and the resets above would wipe
    // the fetched flag and any redelivered purchases.
    if (s.store) s.store->Initialize(s.catalogue, s);
}

void PurchaseService::Shutdown() {
    State& s = S();
    s.store.reset();
    s.catalogue = {};
    s.fetched = false;
    s.inFlight.clear();
    s.unrouted.clear();
}

bool PurchaseService::IsInitialized() { return S().store != nullptr; }

const ProductCatalogue& PurchaseService::Catalogue() { return S().catalogue; }

const Product* PurchaseService::FindProduct(std::string_view id) {
    // Returns null until the store has reported, even though Catalogue() already lists the
    // product.
    return S().fetched ? S().catalogue.Find(id) : nullptr;
}

void PurchaseService::Purchase(std::string_view productId, PurchaseReceiver* origin) {
    State& s = S();
    const Product* product = s.catalogue.Find(productId);
    if (!s.store || !product) {
        Product unknown;
        unknown.id = std::string(productId);
        // After Shutdown the catalogue is empty as well, so the store is what decides the reason:
        // without one it is PurchasingUnavailable.
        const auto reason =
            s.store ? PurchaseFailureReason::ProductUnavailable : PurchaseFailureReason::PurchasingUnavailable;
        log::Error("Purchase of \"{}\" refused: {}", productId, FailureReasonName(reason));
        if (origin) origin->PurchaseFailed(unknown, reason);
        return;
    }
    // Recorded before the store is called, because the store may answer from inside Purchase and
    // TakeOrigin must find the entry by then.
    s.inFlight.push_back({product->id, origin});
    s.store->Purchase(*product);
}

bool PurchaseService::ConfirmPendingPurchase(const Product& product) {
    State& s = S();
    if (!s.store || product.transactionId.empty()) return false;
    return s.store->Confirm(product.transactionId);
}

void PurchaseService::Register(PurchaseReceiver& receiver) {
    State& s = S();
    // A repeated registration does nothing, not even resend the product data; a receiver whose
    // product changes has to unregister first.
    if (s.IsRegistered(&receiver)) return;
    s.receivers.push_back(&receiver);
    s.TellFetched(receiver);
    s.DeliverUnrouted();
}

void PurchaseService::Unregister(PurchaseReceiver& receiver) {
    State& s = S();
    std::erase(s.receivers, &receiver);
    // Its purchases still in progress go to a catching receiver when they complete.
    for (InFlight& f : s.inFlight) {
        if (f.origin == &receiver) f.origin = nullptr;
    }
}

}  // namespace engine
