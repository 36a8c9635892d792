/*
 * Sells prizes for mints in two steps and keeps the cards in line with the profile. A click
 * reaches Claim, which remembers the prize's index and opens the confirmation; the answer comes
 * back to OnBuyConfirm, which checks the prize again before it pays, grants and records the index.
 * CalcState works out a prize's state from the profile on each call, so no claim is cached here.
 * Init hands out references to the elements of `prizes`, so the list must be complete before it
 * and must not be resized or reordered afterwards.
 */
#include "live/offers/MintsBattleWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/PlayerSave.h"
#include "live/offers/MintsBattleButton.h"
#include "menus/MakePurchase.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

bool OwnsCar(const PlayerSave& player, const std::string& id) {
    return std::any_of(player.cars.begin(), player.cars.end(), [&](const CarSave& c) { return c.id == id; });
}

}  // namespace

void MintsBattleWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    buyConfirmModal.canConfirmCheckAction = [] { return true; };
    buyConfirmModal.mainTextDelegate = [this] { return ConfirmText(); };
    buyConfirmModal.Init();
    for (const MintBattlePrize& prize : prizes) {
        if (prize.button) prize.button->Init(*this, prize);
    }
    const auto player = PlayerSave::Instance();
    if (player) {
        mintsChanged = player->EOnUpdateMints.Subscribe([this](int count) { OnUpdateMints(count); });
        // Fills the count and the prize states at once, without waiting for the first change of
        // mints.
        OnUpdateMints(player->Mints());
    }
    if (openButton) openClick = openButton->OnClick.Subscribe([&wm] { wm.Open(WindowID::MintsBattle, false); });
    UpdateOpenButton();
}

void MintsBattleWindow::UpdatePrizes() {
    bool anyClaimable = false;
    for (const MintBattlePrize& prize : prizes) {
        const MintsBattlePrizeState state = CalcState(prize);
        anyClaimable = anyClaimable || state == MintsBattlePrizeState::CanClaim;
        if (prize.button) prize.button->UpdateButton(state);
    }
    if (attentionIcon) attentionIcon->SetActive(anyClaimable);
}

// Claimed is tested before the price, so a claimed prize never shows as affordable. Having exactly
// the cost is enough: at a cost of 25, 25 mints give CanClaim and 24 give InsufficientFunds.
MintsBattlePrizeState MintsBattleWindow::CalcState(const MintBattlePrize& prize) const {
    const auto player = PlayerSave::Instance();
    if (!player) return MintsBattlePrizeState::InsufficientFunds;
    const bool bought = IsBought(IndexOf(prize));
    bool claimed = bought;
    if (prize.prizeType == MintBattlePrize::PrizeType::X2Boost) claimed = bought || player->X2BoostIsActive();
    // For a car, ownership replaces the index check, so a car gained elsewhere counts as claimed
    // too.
    if (prize.prizeType == MintBattlePrize::PrizeType::Car) claimed = OwnsCar(*player, prize.prizeCarId);
    if (claimed) return MintsBattlePrizeState::Claimed;
    return player->Mints() >= prize.cost ? MintsBattlePrizeState::CanClaim : MintsBattlePrizeState::InsufficientFunds;
}

void MintsBattleWindow::Claim(const MintBattlePrize& prize) {
    targetPrize = IndexOf(prize);
    buyConfirmModal.Open([this](bool result) { OnBuyConfirm(result); });
}

void MintsBattleWindow::OnBuyConfirm(bool result) {
    const auto player = PlayerSave::Instance();
    if (!result || !player || targetPrize < 0) return;
    const MintBattlePrize& prize = prizes[static_cast<std::size_t>(targetPrize)];
    // The confirmation may have stayed open while the prize went out of reach.
    if (CalcState(prize) != MintsBattlePrizeState::CanClaim) return;
    // Price, prize and index change inside one purchase, so that a failed save undoes them
    // together. The check above ensures that the mints cover the cost: 30 mints less 25 leaves 5,
    // never a negative count.
    MakePurchase(*player, "mints battle prize " + std::to_string(targetPrize), [&] {
        player->SetMints(player->Mints() - prize.cost);
        switch (prize.prizeType) {
            case MintBattlePrize::PrizeType::X2Boost:
                player->ActivateX2Boost();
                break;
            case MintBattlePrize::PrizeType::Car:
                AddPlayerCar(prize.prizeCarId);
                break;
            case MintBattlePrize::PrizeType::Currency:
                player->SetSoftMoney(player->SoftMoney() + prize.bpPrize);
                player->SetHardMoney(player->HardMoney() + prize.dpPrize);
                break;
        }
        // The profile keeps positions, not ids: reordering the prize list or inserting into it
        // would pass old claims to other prizes.
        player->mintBattleClaimedIndexes.push_back(targetPrize);
    });
    // After an undone purchase too: the mints are back and the prizes must say so.
    OnUpdateMints(player->Mints());
    UpdateOpenButton();
}

void MintsBattleWindow::AddPlayerCar(const std::string& id) {
    const auto player = PlayerSave::Instance();
    if (!player) return;
    if (OwnsCar(*player, id)) {
        engine::log::Error("Player already have car: ({})", id);
        return;
    }
    CarSave car;
    car.id = id;
    player->cars.push_back(car);
}

// `count` is only displayed; the prize states read the mints from the profile again.
void MintsBattleWindow::OnUpdateMints(int count) {
    if (mintsDisplay) mintsDisplay->SetText(std::to_string(count));
    UpdatePrizes();
}

std::string MintsBattleWindow::ConfirmText() const {
    if (targetPrize < 0) return {};
    const MintBattlePrize& prize = prizes[static_cast<std::size_t>(targetPrize)];
    return fmt::format("Buy {} for {}", prize.description, engine::format::Grouped(prize.cost));
}

// Compares addresses, not contents, so a copy of a prize gives -1, which OnBuyConfirm ignores.
int MintsBattleWindow::IndexOf(const MintBattlePrize& prize) const {
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        if (&prizes[i] == &prize) return static_cast<int>(i);
    }
    return -1;
}

// Needs a loaded profile; CalcState returns before this call when there is none.
bool MintsBattleWindow::IsBought(int index) const {
    const auto player = PlayerSave::Instance();
    const auto& claimed = player->mintBattleClaimedIndexes;
    return index >= 0 && std::find(claimed.begin(), claimed.end(), index) != claimed.end();
}

void MintsBattleWindow::UpdateOpenButton() {
    const auto player = PlayerSave::Instance();
    if (!openButton || !player) return;
    // Compares counts only: with eight prizes the button hides at eight stored indexes.
    openButton->SetActive(player->mintBattleClaimedIndexes.size() != prizes.size());
}

}  // namespace baton
