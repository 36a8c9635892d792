/*
 * Routes raw pointer, text and key input to widgets. PointerDown hit-tests once and records the
 * pressed widget and the drag target in a Pointer entry. Moves work from that entry, and the
 * release hit-tests again only to tell a click. All three run Layout first, because hit testing
 * reads the rectangles left by the last pass. Entries and the focus hold raw widget pointers, so
 * Forget has to run before a widget goes away, which Widget's OnDisable and OnDestroy see to.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace engine::ui {

namespace {

/// Topmost raycast target under `p` in `widget`'s subtree: later children first, then the
/// widget itself. Subtrees under a group that does not block pointers are passed through.
Widget* HitIn(Widget& widget, glm::vec2 p) {
    if (!widget.IsVisible()) {
        return nullptr;
    }
    const auto* group = widget.GetGameObject().GetComponent<CanvasGroup>();
    if (group && !group->BlocksPointer()) {
        return nullptr;
    }
    const bool inside = widget.ScreenRect().Contains(p);
    // Only a clipping widget cuts off its subtree here. Children of other widgets may stick out of
    // their parent and can still be hit there.
    if (widget.ClipsChildren() && !inside) {
        return nullptr;
    }
    const auto children = widget.ChildWidgets();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Widget* hit = HitIn(**it, p)) {
            return hit;
        }
    }
    return inside && widget.RaycastTarget() ? &widget : nullptr;
}

/// The widget a press on `hit` goes to: the nearest of it and its ancestors that takes presses.
Widget* PressHandlerFrom(Widget* hit) {
    for (Widget* w = hit; w; w = w->ParentWidget()) {
        if (w->HandlesPress()) {
            return w;
        }
    }
    return nullptr;
}

// Unlike PressHandlerFrom, this passes over a handler that takes no input and tries its ancestors.
// A switched-off press handler instead ends the search, and PointerDown then presses nothing.
Widget* DragHandlerFrom(Widget* w) {
    for (; w; w = w->ParentWidget()) {
        if (w->HandlesDrag() && w->AcceptsInput()) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::Instance() {
    static UiSystem instance;
    return instance;
}

// A zero or negative side is ignored and the last usable size stays in force.
void UiSystem::SetScreenSize(glm::vec2 size) {
    if (size.x > 0.0f && size.y > 0.0f) {
        screenSize = size;
    }
}

void UiSystem::Register(Canvas& canvas) {
    // A second registration changes nothing, so a canvas is not laid out or hit-tested twice.
    if (std::find(canvases.begin(), canvases.end(), &canvas) != canvases.end()) {
        return;
    }
    canvases.push_back(&canvas);
    SortCanvases();
}

// Canvases with equal sort orders keep their present relative order, which needs a stable sort.
// The list runs from back to front, so HitTest walks it in reverse.
void UiSystem::SortCanvases() {
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
}

void UiSystem::Unregister(Canvas& canvas) { std::erase(canvases, &canvas); }

void UiSystem::Layout() {
    SortCanvases();  // sort orders may have changed since registration
    for (Canvas* canvas : canvases) {
        canvas->LayoutTree(screenSize);
    }
}

Widget* UiSystem::HitTest(glm::vec2 position) {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Widget* hit = HitIn(**it, position)) {
            return hit;
        }
    }
    return nullptr;
}

PointerEvent UiSystem::MakeEvent(glm::vec2 position, glm::vec2 delta) const {
    return PointerEvent{position, delta, screenSize};
}

void UiSystem::PointerDown(int pointerId, glm::vec2 position) {
    // A second down for the same id first finishes the old press, which can still produce a click
    // at the new position.
    if (IsPointerDown(pointerId)) {
        PointerUp(pointerId, position);
    }
    Layout();
    Pointer p;
    p.start = p.last = position;
    Widget* target = PressHandlerFrom(HitTest(position));
    if (target && target->AcceptsInput()) {
        p.pressed = target;
        p.dragTarget = DragHandlerFrom(target);
    }
    // Pressing empty space or a widget that is not focusable clears the focus.
    SetFocus(p.pressed && p.pressed->Focusable() ? p.pressed : nullptr);
    // Stored before the handler runs, so that a handler which hides the widget reaches this entry
    // through Forget. It is stored even when nothing was pressed, which keeps IsPointerDown true.
    pointers[pointerId] = p;
    if (p.pressed) {
        p.pressed->HandlePointerDown(MakeEvent(position, {0.0f, 0.0f}));
    }
}

void UiSystem::MaybeStartDrag(Pointer& p, glm::vec2 position) {
    if (p.dragging || !p.dragTarget) {
        return;
    }
    // The threshold is in reference px and positions are in screen px: at a scale of 1.5 the 12
    // becomes 18 px. The rearmost canvas supplies the scale.
    const float scale = canvases.empty() ? 1.0f : canvases.front()->ScaleFor(screenSize);
    if (glm::length(position - p.start) < kDragThreshold * scale) {
        return;
    }
    p.dragging = true;
    if (p.pressed && p.pressed != p.dragTarget) {
        Widget* cancelled = p.pressed;
        // Cleared before the callback, so a nested Forget sends no second cancel and the later
        // release makes no click.
        p.pressed = nullptr;
        cancelled->HandlePointerCancel();
    }
    p.dragTarget->HandleBeginDrag(MakeEvent(position, position - p.start));
}

void UiSystem::PointerMove(int pointerId, glm::vec2 position) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) {
        return;
    }
    Layout();
    Pointer& p = it->second;
    const glm::vec2 delta = position - p.last;
    // Read before MaybeStartDrag to tell the first dragged move from later ones. With moves at 5,
    // 14 and 20 px from the press and a scale of 1, a pressed slider gets 5, 9 and 6, while a
    // parent taking over gets nothing, 14 and 6.
    const bool wasDragging = p.dragging;
    MaybeStartDrag(p, position);
    p.last = position;
    if (p.dragTarget && (p.dragging || p.dragTarget == p.pressed)) {
        // The press point's own widget (a slider, a touch drag area) follows from the first pixel;
        // a parent that took the drag over gets the movement from the threshold on.
        const glm::vec2 moved = wasDragging || p.dragTarget == p.pressed ? delta : position - p.start;
        p.dragTarget->HandleDrag(MakeEvent(position, moved));
    }
}

void UiSystem::Release(const Pointer& p, glm::vec2 position) {
    const PointerEvent e = MakeEvent(position, position - p.last);
    if (p.dragging && p.dragTarget) {
        p.dragTarget->HandleEndDrag(e);
    }
    if (!p.pressed) {
        return;
    }
    Widget* hit = HitTest(position);
    // A hit on a descendant, such as an icon on the button, counts as inside. Another widget
    // covering the release point does not.
    const bool inside = p.pressed->IsVisible() && hit && hit->IsWithin(*p.pressed);
    p.pressed->HandlePointerUp(e, inside);
    // The pointer-up listeners may have hidden or destroyed the widget: then it is no click.
    if (inside && !p.dragging && p.pressed->Alive() && p.pressed->AcceptsInput()) {
        p.pressed->HandleClick(e);
    }
}

void UiSystem::PointerUp(int pointerId, glm::vec2 position) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) {
        return;
    }
    // Copied and erased first, so handlers called by Release already see this pointer as up, and a
    // Forget from one of them sends no cancel for it.
    const Pointer p = it->second;
    pointers.erase(it);
    Layout();
    Release(p, position);
}

void UiSystem::CancelPointers() {
    // The entries move to a local, so cancel handlers see no pointer down. The explicit clear is
    // needed because a moved-from map is not guaranteed to be empty.
    auto all = std::move(pointers);
    pointers.clear();
    for (auto& [id, p] : all) {
        if (p.dragging && p.dragTarget) {
            p.dragTarget->HandlePointerCancel();
        }
        if (p.pressed && p.pressed != p.dragTarget) {
            p.pressed->HandlePointerCancel();
        }
    }
}

void UiSystem::Text(std::string_view utf8) {
    if (focused) {
        focused->HandleText(utf8);
    }
}

void UiSystem::KeyPress(Key key) {
    if (focused) {
        focused->HandleKey(key);
    }
}

void UiSystem::SetFocus(Widget* widget) {
    if (widget == focused) {
        return;
    }
    // The focus changes before the old widget is told, so its handler sees the new state and a
    // nested SetFocus is not overwritten.
    Widget* previous = focused;
    focused = widget;
    if (previous) {
        previous->HandleFocusLost();
    }
}

// Each reference is cleared before its callback, so a nested call does not find it again. The
// entry itself stays until the pointer lifts: if a pressed button vanishes inside a scroll view,
// the view can still be dragged.
void UiSystem::Forget(Widget& widget) {
    for (auto& [id, p] : pointers) {
        if (p.pressed == &widget) {
            p.pressed = nullptr;
            widget.HandlePointerCancel();
        }
        if (p.dragTarget == &widget) {
            p.dragTarget = nullptr;
            if (p.dragging) {
                widget.HandlePointerCancel();
            }
        }
    }
    if (focused == &widget) {
        focused = nullptr;
        widget.HandleFocusLost();
    }
    // A canvas is a widget too, so disabling one also takes it out of layout and hit testing.
    if (auto* canvas = dynamic_cast<Canvas*>(&widget)) {
        Unregister(*canvas);
    }
}

}  // namespace engine::ui
