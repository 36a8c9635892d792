#pragma once
/// The ready-made purchase listener: a component that receives every completed purchase no
/// purchase button takes (purchases delivered again at start, or bought through a button that
/// has gone since). The game connects its grant to OnPurchaseComplete.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/services/PurchaseReceiver.h"

namespace engine {

class PurchaseListener : public Component, public PurchaseReceiver {
public:
    Event<const Product&> OnPurchaseComplete;

    const std::string& ReceiverProductId() const override { return noProduct; }
    bool CatchesUnrouted() const override { return true; }
    void PurchaseCompleted(const Product& product) override { OnPurchaseComplete.Invoke(product); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string noProduct;
};

}  // namespace engine
