/*
 * Passes a click on a garage place's button on to the owning window with the place number; without
 * a button or action, nothing is subscribed.
 */
#include "menus/GaragePlaceButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace baton {

void GaragePlaceButton::Init(int id, std::function<void(int)> clickAction) {
    placeId = id;
    button = GetComponent<engine::ui::Button>();
    if (button == nullptr || !clickAction) {
        return;
    }
    click_ = button->OnClick.Subscribe([this, clickAction] { clickAction(placeId); });
}

}  // namespace baton
