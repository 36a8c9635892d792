/*
 * Places widgets by anchors and offsets and answers questions about their tree. No parent or child
 * links are stored: tree queries read the Transform hierarchy on each call. The placement setters
 * change only anchors and offsets, so ScreenRect stays as it was until a layout pass calls
 * ComputeRect. The scale kept by that pass lets Size convert a stretched axis back to reference
 * px.
 */
#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine::ui {

// Takes the larger min and the smaller max. For x ranges 0..10 and 20..30 this gives min 20 and
// max 10, which Empty reports as empty.
Rect Rect::Intersect(const Rect& other) const { return Rect{glm::max(min, other.min), glm::min(max, other.max)}; }

namespace {

Widget* WidgetOf(engine::Transform* t) { return t ? t->GetGameObject().GetComponent<Widget>() : nullptr; }

// The first child with the name decides: if it has no widget the result is nullptr, even when a
// later sibling shares the name.
Widget* ChildNamed(const Widget& parent, std::string_view name) {
    for (engine::Transform* child : parent.GetTransform().Children()) {
        if (child->GetGameObject().Name() == name) {
            return child->GetGameObject().GetComponent<Widget>();
        }
    }
    return nullptr;
}

}  // namespace

const std::string& Widget::Name() const { return GetGameObject().Name(); }

void Widget::SetActive(bool active) { GetGameObject().SetActive(active); }

bool Widget::ActiveSelf() const { return GetGameObject().ActiveSelf(); }

bool Widget::IsVisible() const { return Enabled() && GetGameObject().ActiveInHierarchy(); }

// Looks one object up only. A parent object without a widget ends the chain, so Path, GetCanvas,
// IsWithin and AcceptsInput stop there as well.
Widget* Widget::ParentWidget() const { return WidgetOf(GetTransform().Parent()); }

std::vector<Widget*> Widget::ChildWidgets() const {
    std::vector<Widget*> result;
    for (engine::Transform* child : GetTransform().Children()) {
        if (Widget* w = WidgetOf(child)) {
            result.push_back(w);
        }
    }
    return result;
}

// Takes one name off the front per round: "Panel/Ok" looks up Panel, then Ok below it. Empty
// segments are skipped, so "/Panel//Ok" finds the same widget.
Widget* Widget::Find(std::string_view path) const {
    const Widget* current = this;
    while (current && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        current = head.empty() ? current : ChildNamed(*current, head);
    }
    return const_cast<Widget*>(current);
}

std::string Widget::Path() const {
    const Widget* parent = ParentWidget();
    return parent ? parent->Path() + "/" + Name() : Name();
}

// Only the topmost widget is tested, so a canvas nested under another widget is not the one
// returned.
Canvas* Widget::GetCanvas() const {
    const Widget* w = this;
    while (const Widget* parent = w->ParentWidget()) {
        w = parent;
    }
    return dynamic_cast<Canvas*>(const_cast<Widget*>(w));
}

void Widget::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void Widget::SetOffsets(glm::vec2 min, glm::vec2 max) {
    offsetMin = min;
    offsetMax = max;
}

// For position (0,0), size (200,80) and anchor (0.5,0.5) the offsets become (-100,-40) and
// (100,40), which centres the box on the anchor.
void Widget::SetRect(glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    anchorMin = anchorMax = anchor;
    offsetMin = position - anchor * size;
    offsetMax = offsetMin + size;
}

void Widget::Stretch(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    offsetMin = {margin, margin};
    // Negative because offsets are added to the anchored corner: a positive value would push the
    // far edges outside the parent.
    offsetMax = {-margin, -margin};
}

// Recovers the position SetRect was given, then rebuilds the offsets around it. A centred box with
// x offsets -100..100 has position 0, so a new width of 100 gives -50..50.
void Widget::SetSize(glm::vec2 size) {
    const glm::vec2 pivot = anchorMin;
    const glm::vec2 old = offsetMax - offsetMin;
    const glm::vec2 position = offsetMin + pivot * old;
    offsetMin = position - pivot * size;
    offsetMax = offsetMin + size;
}

glm::vec2 Widget::Size() const {
    // Along an axis whose anchors coincide the offsets alone give the size, and they
    // already hold a SetSize made since the last pass; a stretched axis needs the parent.
    glm::vec2 size = glm::max(offsetMax - offsetMin, glm::vec2(0.0f));
    // The scale is zero until the first ComputeRect, so there is no rectangle to read yet and the
    // division below must not run.
    if (lastScale <= 0.0f) {
        return size;
    }
    const glm::vec2 computed = screenRect.Size() / lastScale;
    for (int axis = 0; axis < 2; ++axis) {
        if (anchorMin[axis] != anchorMax[axis]) {
            size[axis] = computed[axis];
        }
    }
    return size;
}

bool Widget::IsWithin(const Widget& ancestor) const {
    for (const Widget* w = this; w; w = w->ParentWidget()) {
        if (w == &ancestor) {
            return true;
        }
    }
    return false;
}

// The widget's own Interactable flag counts only for itself. Up the chain only CanvasGroups are
// asked, including one beside this widget.
bool Widget::AcceptsInput() const {
    if (!IsVisible() || !Interactable()) {
        return false;
    }
    for (const Widget* w = this; w; w = w->ParentWidget()) {
        const auto* group = w->GetGameObject().GetComponent<CanvasGroup>();
        if (group && !group->Interactable()) {
            return false;
        }
    }
    return true;
}

// Anchors scale with the parent and offsets with the canvas. A parent starting at x 100 and 800
// wide, with anchors 0 and 1, offsets 16 and -16 and a scale of 2, gives 132..868.
void Widget::ComputeRect(const Rect& parent, float scale) {
    const glm::vec2 size = parent.Size();
    screenRect.min = parent.min + anchorMin * size + offsetMin * scale;
    screenRect.max = parent.min + anchorMax * size + offsetMax * scale;
    // Margins wider than the parent would turn the rectangle inside out; it collapses to zero size
    // at min instead.
    screenRect.max = glm::max(screenRect.max, screenRect.min);
    lastScale = scale;
}

void Widget::OnDisable() { UiSystem::Instance().Forget(*this); }

void Widget::OnDestroy() { UiSystem::Instance().Forget(*this); }

}  // namespace engine::ui
