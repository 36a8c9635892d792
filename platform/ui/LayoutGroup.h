#pragma once
// LayoutGroup: the base of the components that place the child widgets of the
// widget beside them (VerticalLayout, HorizontalLayout, GridLayout). Each layout
// pass, after the container's rectangle is known and before the children's, the
// group rewrites every visible child's anchors and offsets; hidden children
// take no space. Children keep their own Size() as preferred size unless the
// group controls that axis. All lengths in reference px.

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

#include <vector>

namespace engine::ui {

class Widget;

struct Padding {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public engine::Component {
public:
    void SetPadding(Padding value) { padding = value; }
    Padding GetPadding() const { return padding; }
    /// Space between neighbouring children.
    void SetSpacing(float value) { spacing = value; }
    float Spacing() const { return spacing; }
    /// When set, the container's size along the layout axis is changed to fit its children
    /// (used for the content of scroll views).
    void SetFitContent(bool value) { fitContent = value; }
    bool FitContent() const { return fitContent; }

    /// Places the children of `container`, whose size is `containerSize` reference px.
    virtual void Arrange(Widget& container, glm::vec2 containerSize) = 0;

protected:
    /// The visible child widgets of `container`, in order.
    static std::vector<Widget*> VisibleChildren(const Widget& container);

    Padding padding;
    float spacing = 0.0f;
    bool fitContent = false;
};

}  // namespace engine::ui
