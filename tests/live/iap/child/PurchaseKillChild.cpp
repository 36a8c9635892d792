// The child of the purchase crash test: `purchase_kill_child DATA_DIR PRODUCT MONEY`. In the data
// folder it loads the profile, starts the purchase service over the local store selling PRODUCT,
// a consumable granting MONEY soft money, and buys it once through the real purchase controller,
// writing 'R' to stdout when the store has recorded the purchase and 'D' once it is granted and
// confirmed. Then it waits to be killed.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/PlayerSave.h"
#include "live/iap/IAPController.h"
#include "platform/core/DataDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/LocalStore.h"
#include "platform/services/ProductCatalogue.h"
#include "platform/services/PurchaseListener.h"
#include "platform/services/PurchaseService.h"

namespace {

void Tell(char byte) {
    while (::write(STDOUT_FILENO, &byte, 1) < 0) {}
}

engine::ProductCatalogue Catalogue(const std::string& id) {
    engine::Product pack;
    pack.id = id;
    pack.localizedPriceString = "$0.99";
    pack.isoCurrencyCode = "USD";
    return engine::ProductCatalogue({pack});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string product = argv[2];
    engine::SetDataDir(argv[1]);
    baton::PlayerSave::LoadPlayer();
    engine::Scene scene("PurchaseKillChild");
    auto* controller = scene.CreateObject("Purchases")->AddComponent<baton::IAPController>();
    baton::MintBattlePrize pack;
    pack.bpPrize = std::stoi(argv[3]);
    controller->prizes.Add(product, pack);
    auto* listener = scene.CreateObject("PurchaseListener")->AddComponent<engine::PurchaseListener>();
    controller->Listen(*listener);

    auto store = std::make_unique<engine::LocalStore>(engine::LocalStoreSettings{
        engine::LocalStoreOutcome::Complete, engine::DataDir() / engine::LocalStore::kLedgerFileName});
    auto recorded = store->EOnPurchaseRecorded.Subscribe([](const engine::Product&) { Tell('R'); });
    engine::PurchaseService::Initialize(Catalogue(product), std::move(store));
    engine::PurchaseService::Purchase(product, nullptr);
    Tell('D');
    for (;;) ::pause();
}
