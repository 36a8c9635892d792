/*
 * Translates a step's state into what its card shows: Inactive gives the cover and the cost,
 * Active the cost with a pressable button, Claimed only the claimed group. Null parts are skipped.
 */
#include "live/offers/SpecialOfferButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace baton {

void SpecialOfferButton::UpdateButton(SpecialOfferState state) {
    if (disabledObject) disabledObject->SetActive(state == SpecialOfferState::Inactive);
    if (claimedGroup) claimedGroup->SetActive(state == SpecialOfferState::Claimed);
    if (costGroup) costGroup->SetActive(state != SpecialOfferState::Claimed);
    if (button) button->SetInteractable(state == SpecialOfferState::Active);
}

}  // namespace baton
