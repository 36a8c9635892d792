#pragma once
// LinearLayout: children in one row or column, in order, `spacing` apart,
// inside the padding. On the cross axis a child is stretched to the full inner
// size when `controlCrossSize` is set (the default), else it keeps its size and
// is placed by `crossAlign` (0 start, 0.5 centre, 1 end). Along the axis each
// child keeps its own size. VerticalLayout and HorizontalLayout choose the axis.

#include "platform/ui/LayoutGroup.h"

namespace engine::ui {

class LinearLayout : public LayoutGroup {
public:
    void SetControlCrossSize(bool value) { controlCrossSize = value; }
    void SetCrossAlign(float value) { crossAlign = value; }

    void Arrange(Widget& container, glm::vec2 containerSize) override;

protected:
    explicit LinearLayout(bool vertical) : vertical(vertical) {}

private:
    bool vertical;
    bool controlCrossSize = true;
    float crossAlign = 0.5f;
};

}  // namespace engine::ui
