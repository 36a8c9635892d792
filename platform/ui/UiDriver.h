#pragma once
// UiDriver: plays the user interface the way a player would, without a window,
// for tests and bots. Widgets are named by path: the name of the canvas' object,
// then object names down the tree ("Gallery/Buttons/Ok"). Clicks and drags go
// through UiSystem's hit test at the widget's centre, so a hidden widget, a
// non-interactable one or one covered by a popup is not clicked, exactly as on
// screen. Every operation that fails logs why and returns false.

#include "platform/ui/UiTypes.h"

#include <string>
#include <string_view>

namespace engine::ui {

class UiSystem;
class Widget;

class UiDriver {
public:
    /// Pointer id the driver uses (apart from the mouse and real touches).
    static constexpr int kPointerId = 100;

    explicit UiDriver(UiSystem& system);
    UiDriver();

    /// The widget at `path` (hidden ones too), or nullptr.
    Widget* Find(std::string_view path) const;
    template <typename T>
    T* Find(std::string_view path) const {
        return dynamic_cast<T*>(Find(path));
    }
    /// True when the widget exists and is drawn.
    bool IsVisible(std::string_view path) const;

    /// Press and release at the widget's centre. False when the widget is missing, hidden or
    /// something else is on top there (the press then goes to that other widget, as on screen).
    bool Click(std::string_view path);
    /// Presses and keeps holding (a pedal); Release lifts it.
    bool Press(std::string_view path);
    void Release();
    /// Presses at the widget's centre, moves by `delta` screen px in `steps` equal moves, lifts.
    bool Drag(std::string_view path, glm::vec2 delta, int steps = 5);
    /// Clicks a text field, types `text` and presses Enter.
    bool Type(std::string_view path, std::string_view text);
    /// The text a player reads on the widget: a label's text, a text field's text, a button's
    /// caption; "" (and a log line) when there is none.
    std::string Text(std::string_view path) const;
    /// The widget a press at the widget's centre would reach (for checking what covers it).
    Widget* TopmostAt(std::string_view path) const;

private:
    /// The widget at `path` if it is visible; logs and returns nullptr otherwise.
    Widget* Reachable(std::string_view path) const;
    bool PressAt(std::string_view path, glm::vec2& centre);

    UiSystem& system;
    glm::vec2 heldAt{0.0f};
    bool holding = false;
};

}  // namespace engine::ui
