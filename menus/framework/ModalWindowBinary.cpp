/*
 * Both answers take the same route: the listener stores resultVal first and then calls the
 * inherited click handler, while Open evaluates the confirm check only after the base class has
 * opened the dialog.
 */
#include "menus/framework/ModalWindowBinary.h"

namespace baton {

void ModalWindowBinary::Init() {
    for (engine::ui::Button* button : cancelButtons) {
        Listen(button, [this] {
            resultVal = false;
            OnCancelClick();
        });
    }
    Listen(confirmButton, [this] {
        resultVal = true;
        OnConfirmClick();
    });
}

void ModalWindowBinary::Open(Callback callback, const SpriteId& imageSprite) {
    ModalWindow<bool>::Open(std::move(callback), imageSprite);
    if (canConfirmCheckAction && confirmButton) confirmButton->SetInteractable(canConfirmCheckAction());
}

}  // namespace baton
