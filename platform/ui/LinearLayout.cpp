/*
 * Walks the visible children once, advancing a position along the layout axis and aligning or
 * stretching each child on the other.
 */
#include "platform/ui/LinearLayout.h"

#include "platform/ui/Widget.h"

namespace engine::ui {

void LinearLayout::Arrange(Widget& container, glm::vec2 containerSize) {
    // Work in (along, across) coordinates so both directions share one loop.
    const int a = vertical ? 1 : 0;
    const int c = 1 - a;
    const glm::vec2 start{padding.left, padding.top};
    const glm::vec2 inner = containerSize - glm::vec2{padding.left + padding.right, padding.top + padding.bottom};
    float along = start[a];
    bool first = true;
    for (Widget* child : VisibleChildren(container)) {
        if (!first) {
            along += spacing;
        }
        first = false;
        glm::vec2 size = child->Size();
        if (controlCrossSize) {
            size[c] = inner[c];
        }
        glm::vec2 pos;
        pos[a] = along;
        // An inner size of 200, a child of 100 and crossAlign 0.5 give an inset of 50; a stretched
        // child leaves nothing to align.
        pos[c] = start[c] + (inner[c] - size[c]) * crossAlign;
        child->SetRect(pos, size, {0.0f, 0.0f});
        along += size[a];
    }
    if (fitContent) {
        glm::vec2 fitted = containerSize;
        // along already holds the leading padding and has no gap after the last child.
        fitted[a] = along + (a == 1 ? padding.bottom : padding.right);
        container.SetSize(fitted);
    }
}

}  // namespace engine::ui
