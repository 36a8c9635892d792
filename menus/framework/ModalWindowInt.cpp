/*
 * Numbers the variant buttons by position; each listener keeps its own copy of the index it
 * confirms with.
 */
#include "menus/framework/ModalWindowInt.h"

namespace baton {

void ModalWindowInt::Init() {
    ModalWindow<int>::Init();
    for (std::size_t i = 0; i < variantButtons.size(); ++i) {
        Listen(variantButtons[i], [this, index = static_cast<int>(i)] {
            resultVal = index;
            OnConfirmClick();
        });
    }
}

}  // namespace baton
