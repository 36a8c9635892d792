#pragma once
/// ModalWindowBinary: a yes/no confirmation. Its callback is called only on confirmation, and
/// always with true; cancelling never calls it.
#include "menus/framework/ModalWindow.h"

namespace baton {

class ModalWindowBinary : public ModalWindow<bool> {
public:
    /// Confirms the dialog; optional.
    engine::ui::Button* confirmButton = nullptr;

    /// Cancel buttons set the result to false and cancel; the confirm button sets it to true and
    /// confirms. (Replaces the base wiring.)
    void Init() override;
    /// The base Open; then, when a check is set, the confirm button is interactable exactly when
    /// the check passes. The check runs once per opening.
    void Open(Callback callback, const SpriteId& imageSprite = {}) override;
};

}  // namespace baton
