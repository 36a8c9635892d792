#pragma once
/// The arrows scheme: steer left and right buttons (left wins when both are held)
/// and the three pedal buttons.
#include "vehicles/input/ControlUIBase.h"

namespace baton {

class ArrowsControlUI : public ControlUIBase {
public:
    engine::Handle<engine::ui::Button> TurnLeftButton;
    engine::Handle<engine::ui::Button> TurnRigthButton;

    float GetHorizontalAxis() const override;
};

}  // namespace baton
