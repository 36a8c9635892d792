#pragma once
// UiSystem: the one input router and layout driver of the widget layer.
//
// It knows every enabled Canvas (they register themselves), lays their trees
// out for the screen size, and turns pointer, text and key events into widget
// calls: the topmost visible raycast target under a pointer gets the press; a
// movement beyond the drag threshold starts a drag on the nearest widget (the
// pressed one or an ancestor) that handles drags, cancelling the press on a
// button inside it; a release over the pressed widget without a drag is a
// click. Several pointers may be down at once (touch): each has its own press.
// The mouse is pointer 0. Keyboard text goes to the focused widget.
//
// The app feeds it from SDL events; tests and bots feed it through UiDriver,
// with no window. Positions are screen px. Main thread only; a single instance
// for the process (Instance()), like the loop that drives it.

#include "platform/ui/UiTypes.h"

#include <map>
#include <string_view>
#include <vector>

namespace engine::ui {

class Canvas;
class Widget;

class UiSystem {
public:
    static UiSystem& Instance();

    /// Movement from the press point beyond which a press becomes a drag, reference px.
    static constexpr float kDragThreshold = 12.0f;

    /// Size of the screen (window drawable), px. 1280x720 until set.
    void SetScreenSize(glm::vec2 size);
    glm::vec2 ScreenSize() const { return screenSize; }

    /// Enabled canvases in drawing order (sort order, then registration order).
    const std::vector<Canvas*>& Canvases() const { return canvases; }
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// Recomputes every widget rectangle. Done before each pointer event and each draw.
    void Layout();

    /// The topmost visible raycast target under `position`, or nullptr.
    Widget* HitTest(glm::vec2 position);

    void PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId, glm::vec2 position);
    /// True while the pointer is down.
    bool IsPointerDown(int pointerId) const { return pointers.count(pointerId) != 0; }
    /// Lifts every pointer without clicks (window lost focus); pressed widgets get a cancel.
    void CancelPointers();

    /// UTF-8 text typed on the keyboard, for the focused widget.
    void Text(std::string_view utf8);
    void KeyPress(Key key);
    Widget* Focused() const { return focused; }
    /// Moves keyboard focus (nullptr clears it); the previous widget is told it lost focus.
    void SetFocus(Widget* widget);

    /// Drops every reference to `widget` (it is being disabled or destroyed).
    void Forget(Widget& widget);

private:
    struct Pointer {
        glm::vec2 start{0.0f};
        glm::vec2 last{0.0f};
        Widget* pressed = nullptr;
        Widget* dragTarget = nullptr;
        bool dragging = false;
    };

    void SortCanvases();
    PointerEvent MakeEvent(glm::vec2 position, glm::vec2 delta) const;
    void MaybeStartDrag(Pointer& p, glm::vec2 position);
    void Release(const Pointer& p, glm::vec2 position);

    glm::vec2 screenSize{1280.0f, 720.0f};
    std::vector<Canvas*> canvases;
    std::map<int, Pointer> pointers;
    Widget* focused = nullptr;
};

}  // namespace engine::ui
