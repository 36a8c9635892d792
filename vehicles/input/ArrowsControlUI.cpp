/*
 * Steers fully left, fully right or not at all, without easing.
 */
#include "vehicles/input/ArrowsControlUI.h"

namespace baton {

float ArrowsControlUI::GetHorizontalAxis() const {
    if (Held(TurnLeftButton)) return -1.0f;
    return Held(TurnRigthButton) ? 1.0f : 0.0f;
}

}  // namespace baton
