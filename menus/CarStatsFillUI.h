#pragma once
// One bar of the car stats chart: the current value and a proposed value drawn
// over each other, with the number shown beside them.

#include "platform/core/Component.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace baton {

class CarStatsFillUI : public engine::Component {
public:
    engine::ui::Image* curBar = nullptr;  ///< scene wiring
    engine::ui::Image* newBar = nullptr;  ///< scene wiring, same place as curBar
    engine::ui::Label* valueText = nullptr;

    /// Fractions of the stat's maximum (bars clamp to 0..1). The number is
    /// newVal x 100 (curVal x 100 when newVal <= 0) in "##.##"; colours: no
    /// proposal -> new bar invisible, current white; gain -> new green behind a
    /// white current; loss -> new white in front of a red current; equal -> kept.
    void UpdateVals(float curVal, float newVal);

    /// Whether curBar is drawn in front of newBar.
    bool CurInFront() const { return curInFront_; }

private:
    bool curInFront_ = true;
};

}  // namespace baton
