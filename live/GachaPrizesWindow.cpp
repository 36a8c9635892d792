/*
 * Lists the won cars and carries out the player's decision about one of them. Selecting an entry
 * stores its id in targetCarID and opens the dialog; the answer comes back to OnChooseCarModal,
 * which checks it against the profile again before changing anything. After a successful change
 * the list is rebuilt from the profile, so the entries hold no state of their own.
 */
#include "live/GachaPrizesWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/CarCostsSO.h"
#include "data/NameConfigSO.h"
#include "data/PlayerSave.h"
#include "menus/CarSelectButton.h"
#include "menus/CarSelectWindow.h"
#include "menus/MakePurchase.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace baton {

namespace {

// Sets both the usability and the caption of one answer button. An index past the dialog's
// buttons, or a null button, is passed over.
void SetVariant(ModalWindowInt& modal, int index, bool usable, const std::string& caption) {
    if (index >= static_cast<int>(modal.variantButtons.size())) return;
    engine::ui::Button* b = modal.variantButtons[static_cast<std::size_t>(index)];
    if (!b) return;
    b->SetInteractable(usable);
    if (engine::ui::Label* text = b->Caption()) text->SetText(caption);
}

}  // namespace

std::optional<int> GachaPrizesWindow::SalePrice(const std::string& id) const {
    const int* cost = carCostsSo ? carCostsSo->costs.TryGetValue(id) : nullptr;
    // No price gives an empty result, which differs from a price of 0 or 1: those give a sale for
    // 0.
    if (!cost) return std::nullopt;
    return *cost / 2;
}

void GachaPrizesWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    // Both delegates read targetCarID when they are called, not now, so one setup in Init serves
    // whichever car is selected later.
    carPrizeModal.canConfirmCheckAction = [this] { return !CarSelectWindow::PlayerOwns(targetCarID); };
    carPrizeModal.mainTextDelegate = [this] {
        const std::string name = nameConfigSo ? nameConfigSo->IdToName(targetCarID) : targetCarID;
        return "What do you want to do with \"" + name + "\"?";
    };
    carPrizeModal.Init();
}

void GachaPrizesWindow::Open() {
    Window::Open();
    UpdateButtons();
}

void GachaPrizesWindow::UpdateButtons() {
    auto player = PlayerSave::Instance();
    // Without a container, a blueprint or a profile the list stays as it is.
    if (!content || !selectButtonBlueprint || !player) return;
    engine::Scene* scene = content->GetScene();
    const std::vector<engine::Transform*> children = content->GetTransform().Children();  // copy: destroying unlinks
    // The old entries go before new ones are made, or the remaining cars would be listed twice
    // after a claim.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (scene) scene->DestroyImmediate(&(*it)->GetGameObject());
    }
    for (const std::string& id : player->unclaimedPrizeCars) {
        CarSelectButton& entry = selectButtonBlueprint(*content);
        entry.GetGameObject().SetName(id);
        entry.init(
            id, [this](const std::string& car) { OnSelectPrize(car); }, nullptr, nullptr);
    }
}

void GachaPrizesWindow::OnSelectPrize(const std::string& id) {
    // The id has to be stored first, because the ownership check called below reads it.
    targetCarID = id;
    carPrizeModal.Open([this](int v) { OnChooseCarModal(v); });
    std::optional<int> sale = SalePrice(id);
    SetVariant(carPrizeModal, Take, carPrizeModal.canConfirmCheckAction(), "Take it");
    SetVariant(carPrizeModal, Sell, sale.has_value(), sale ? "Sell for $" + engine::format::Grouped(*sale) : "Sell");
}

void GachaPrizesWindow::OnChooseCarModal(int v) {
    auto player = PlayerSave::Instance();
    // Since one branch is a temporary, the expression yields a copy of the list, which the
    // reference keeps alive until the method returns.
    const auto& waiting = player ? player->unclaimedPrizeCars : std::vector<std::string>{};
    if (!player || std::find(waiting.begin(), waiting.end(), targetCarID) == waiting.end()) {
        engine::log::Error("No prize car waiting: ({})", targetCarID);
        return;
    }
    std::optional<int> sale = SalePrice(targetCarID);
    if (v == Take && CarSelectWindow::PlayerOwns(targetCarID)) {
        engine::log::Error("Player already have car: ({})", targetCarID);
        return;
    }
    // An answer such as 2 or -1 ends here, and so does a sale without a price; the dereference of
    // sale below relies on this.
    if ((v != Take && v != Sell) || (v == Sell && !sale)) {
        engine::log::Error("Prize car ({}) kept: answer {} cannot be granted", targetCarID, v);
        return;
    }
    // Granting and removing share one MakePurchase step, so the car cannot be paid out and still
    // be waiting as a result of two separate steps.
    const bool done = MakePurchase(*player, "prize car " + targetCarID, [&] {
        if (v == Take) {
            CarSave car;
            car.id = targetCarID;
            player->cars.push_back(car);
        } else {
            player->SetSoftMoney(player->SoftMoney() + *sale);
        }
        player->RemoveUnclaimedPrizeCar(targetCarID);
    });
    // The entries are rebuilt only when MakePurchase reports success; otherwise the list keeps
    // showing the car.
    if (done) UpdateButtons();
}

}  // namespace baton
