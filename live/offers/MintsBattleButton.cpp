/*
 * Links a prize's card to the window: Init wires the click and the cost once, then UpdateButton
 * redraws the card for each state it is given.
 */
#include "live/offers/MintsBattleButton.h"

#include "live/offers/MintsBattleWindow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

void Show(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

void MintsBattleButton::Init(MintsBattleWindow& controller, const MintBattlePrize& prize) {
    // Both references are kept for later clicks, so the prize must stay at its address.
    if (button) click = button->OnClick.Subscribe([&controller, &prize] { controller.Claim(prize); });
    if (costTxt) costTxt->SetText(std::to_string(prize.cost));
}

// InsufficientFunds shows only the cost, CanClaim the cost and the claim label, Claimed only the
// done label.
void MintsBattleButton::UpdateButton(MintsBattlePrizeState state) {
    const bool canClaim = state == MintsBattlePrizeState::CanClaim;
    const bool claimed = state == MintsBattlePrizeState::Claimed;
    Show(claimLabel, canClaim);
    Show(doneLabel, claimed);
    Show(costLabel, !claimed);
    if (bgImage) bgImage->SetSprite(canClaim ? activeSprite : disabledSprite);
    if (button) button->SetInteractable(canClaim);
}

}  // namespace baton
