#pragma once
// Widget: the base of every component of the user-interface tree.
//
// The tree is the scene's object hierarchy: a widget is a component on a scene
// object, its name is the object's name, its children are the widgets of the
// object's child objects (in creation order, which is also drawing order: later
// children are drawn over earlier ones and receive pointers first), and it is
// shown exactly while its object is active in the hierarchy and the component is
// enabled. The root of a tree is an object with a Canvas (Canvas.h). One widget
// per object; helpers such as CanvasGroup and the layouts are plain components
// beside it.
//
// Placement: each widget has anchors (fractions 0..1 of its parent's rectangle,
// (0,0) = parent's top-left) and offsets (reference px, scaled by the canvas)
// added to the anchored corners. UiSystem computes ScreenRect() from these once
// per frame and before every pointer event; layouts (LayoutGroup.h) rewrite
// their children's placement.
//
// Ownership: the scene owns the objects and so the widgets; pointers between
// widgets are valid while both objects live (use the object's Handle() to hold
// one across frames). Main thread only.

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Canvas;
class DrawContext;

class Widget : public engine::Component {
public:
    // --- Tree ---------------------------------------------------------------
    /// The name of the widget's object.
    const std::string& Name() const;
    /// Shows or hides the widget and its subtree (its object's active flag).
    void SetActive(bool active);
    /// The object's own active flag.
    bool ActiveSelf() const;
    /// True when the widget is drawn: its object is active in the hierarchy and it is enabled.
    bool IsVisible() const;
    /// The widget of the parent object, or nullptr at a root.
    Widget* ParentWidget() const;
    /// The widgets of the child objects, in order (objects without a widget are skipped).
    std::vector<Widget*> ChildWidgets() const;
    /// The widget at a path of object names relative to this one ("Panel/Ok"); nullptr if none.
    /// An empty path is this widget. Inactive objects are found too.
    Widget* Find(std::string_view path) const;
    /// Find with a type check: nullptr when missing or of another type.
    template <typename T>
    T* Find(std::string_view path) const {
        return dynamic_cast<T*>(Find(path));
    }
    /// Names from the root canvas down to this widget, joined by '/'.
    std::string Path() const;
    /// The canvas at the root of this widget's tree, or nullptr when not under one.
    Canvas* GetCanvas() const;

    // --- Placement (reference px) -----------------------------------------
    /// Anchors as fractions of the parent's rectangle: (0,0) top-left, (1,1) bottom-right.
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    /// Offsets of the rectangle's top-left and bottom-right corners from their anchors, reference px.
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    /// A fixed-size box: both anchors at `anchor`, and the box's own point at the same fraction
    /// (`anchor` (1,0) means the box's top-right corner) placed `position` reference px from it.
    /// SetRect({0,0},{200,80},{0.5f,0.5f}) centres a 200x80 box in the parent.
    void SetRect(glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.0f, 0.0f});
    /// Fills the parent, `margin` reference px in from every edge.
    void Stretch(float margin = 0.0f);
    /// Changes the box's size, keeping its anchors and the point at the anchor fraction.
    void SetSize(glm::vec2 size);
    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 OffsetMin() const { return offsetMin; }
    glm::vec2 OffsetMax() const { return offsetMax; }
    /// Size in reference px: along an axis whose anchors coincide the offsets' size (so a
    /// SetSize shows at once), along a stretched axis that of the last computed rectangle
    /// (the offsets' until one was computed). Layouts use it as the preferred size.
    glm::vec2 Size() const;
    /// The rectangle on screen, screen px, as of the last layout pass.
    const Rect& ScreenRect() const { return screenRect; }

    // --- Pointer routing (used by UiSystem) --------------------------------
    /// True when this widget catches pointers over its rectangle (and so blocks what is behind).
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// True when the widget reacts to pointers now (visible, and interactable where that applies,
    /// under no non-interactable CanvasGroup).
    bool AcceptsInput() const;
    /// True for widgets that take presses (buttons, fields, sliders...). A press on a widget that
    /// does not (an icon on a button) goes to its nearest ancestor that does.
    virtual bool HandlesPress() const { return false; }
    /// True when `ancestor` is this widget or one of its parents.
    bool IsWithin(const Widget& ancestor) const;
    /// True when dragging this widget should move it (sliders, scroll views, touch drag areas);
    /// a drag that starts on a button inside such a widget goes to the widget.
    virtual bool HandlesDrag() const { return false; }
    /// True for widgets that can be switched off for input (Button, Slider, ...).
    virtual bool Interactable() const { return true; }

    virtual void HandlePointerDown(const PointerEvent&) {}
    /// The pointer was lifted; `inside` tells whether it was over this widget.
    virtual void HandlePointerUp(const PointerEvent&, bool /*inside*/) {}
    /// A press and release on this widget without a drag in between.
    virtual void HandleClick(const PointerEvent&) {}
    virtual void HandleBeginDrag(const PointerEvent&) {}
    virtual void HandleDrag(const PointerEvent&) {}
    virtual void HandleEndDrag(const PointerEvent&) {}
    /// The press ended without a release on it (a drag went to a parent, the widget was hidden).
    virtual void HandlePointerCancel() {}
    /// Keyboard focus (TextInput): text typed while focused, keys, losing focus.
    virtual bool Focusable() const { return false; }
    virtual void HandleText(std::string_view /*utf8*/) {}
    virtual void HandleKey(Key) {}
    virtual void HandleFocusLost() {}

    // --- Frame passes (used by UiSystem) -----------------------------------
    /// Computes this widget's screen rectangle inside `parent` with the canvas `scale`.
    void ComputeRect(const Rect& parent, float scale);
    /// Draws this widget only (children are drawn by the caller afterwards).
    virtual void Draw(DrawContext&) const {}
    /// True when children are clipped to this widget's rectangle (scroll views).
    virtual bool ClipsChildren() const { return false; }
    /// Called after this widget's rectangle is computed and before its children's.
    virtual void BeforeChildrenLayout() {}

    /// A hidden or destroyed widget drops its presses and focus (overrides call the base).
    void OnDisable() override;
    void OnDestroy() override;

private:
    glm::vec2 anchorMin{0.0f, 0.0f};
    glm::vec2 anchorMax{0.0f, 0.0f};
    glm::vec2 offsetMin{0.0f, 0.0f};
    glm::vec2 offsetMax{100.0f, 100.0f};
    Rect screenRect;
    float lastScale = 0.0f;
    bool raycastTarget = false;
};

}  // namespace engine::ui
