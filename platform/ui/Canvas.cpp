/*
 * Sizes the root widget to the screen, then lays the tree out from parent to child, as each child
 * is placed inside its parent's finished screen rectangle. Enabling and disabling add and remove
 * the canvas at UiSystem.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine::ui {

namespace {

void LayoutNode(Widget& widget, const Rect& parent, float scale) {
    widget.ComputeRect(parent, scale);
    widget.BeforeChildrenLayout();
    if (auto* group = widget.GetGameObject().GetComponent<LayoutGroup>()) {
        group->Arrange(widget, widget.ScreenRect().Size() / scale);
        if (group->FitContent()) {
            // Fitting to content can change the widget's own size, so its rectangle is computed
            // again before the children read it.
            widget.ComputeRect(parent, scale);
        }
    }
    for (Widget* child : widget.ChildWidgets()) {
        LayoutNode(*child, widget.ScreenRect(), scale);
    }
}

}  // namespace

float Canvas::ScaleFor(glm::vec2 screenSize) const {
    if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) {
        return 1.0f;
    }
    const float s = std::min(screenSize.x / referenceSize.x, screenSize.y / referenceSize.y);
    return s > 0.0f ? s : 1.0f;
}

void Canvas::LayoutTree(glm::vec2 screenSize) {
    scale = ScaleFor(screenSize);
    SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // In reference px: 1024x768 against 1280x720 gives scale 0.8 and a canvas of 1280x960.
    SetOffsets({0.0f, 0.0f}, screenSize / scale);
    LayoutNode(*this, Rect{{0.0f, 0.0f}, screenSize}, scale);
}

void Canvas::OnEnable() { UiSystem::Instance().Register(*this); }

void Canvas::OnDisable() {
    UiSystem::Instance().Unregister(*this);
    Widget::OnDisable();
}

}  // namespace engine::ui
