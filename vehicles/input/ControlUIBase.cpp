/*
 * Gives the control kinds a null-tolerant button test and one switch that activates or deactivates
 * the whole object.
 */
#include "vehicles/input/ControlUIBase.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace baton {

void ControlUIBase::SetShown(bool shown) { GetGameObject().SetActive(shown); }

bool ControlUIBase::Held(const engine::Handle<engine::ui::Button>& button) {
    const engine::ui::Button* b = button.Get();
    return b && b->IsHeld();
}

}  // namespace baton
