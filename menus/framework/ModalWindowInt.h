#pragma once
/// ModalWindowInt: a choice of one of N variants; the chosen button's index in variantButtons
/// (0-based) is passed to the callback. It has no confirm button, so canConfirmCheckAction has
/// no effect on it.
#include "menus/framework/ModalWindow.h"

namespace baton {

class ModalWindowInt : public ModalWindow<int> {
public:
    /// One button per variant, in variant order.
    std::vector<engine::ui::Button*> variantButtons;

    /// The base Init (cancel buttons close), then each variant button confirms with its index.
    void Init() override;
};

}  // namespace baton
