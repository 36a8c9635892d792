#pragma once
/// One row of the stunt results: a round's number and its score. Sits on the row's object; the
/// labels are children of it, set by whoever builds the row.
#include "platform/core/Component.h"

namespace engine::ui {
class Label;
}

namespace baton {

class StuntResultEntry : public engine::Component {
public:
    engine::ui::Label* roundNumberTxt = nullptr;
    engine::ui::Label* scoresTxt = nullptr;

    /// Writes both numbers as plain decimal integers.
    void Init(int rn, int sc);
};

}  // namespace baton
