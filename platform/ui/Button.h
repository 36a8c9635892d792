#pragma once
// Button: an image that the player presses. It reports clicks, whether it is
// held down right now, and its own pointer-down and pointer-up events (the
// on-screen driving pedals read the held state; menus listen for clicks).
//
// A click is a press and a release over the button without the pointer being
// dragged away to a scrolling parent. A button that is not interactable still
// blocks pointers but raises nothing and draws greyed out. Its caption, if any,
// is a Label child (CreateButton in UiFactory.h names it "Text").

#include "platform/core/Event.h"
#include "platform/ui/Image.h"

namespace engine::ui {

class Label;

class Button : public Image {
public:
    Button();

    /// Raised on every click, after the pointer-up event.
    Event<> OnClick;
    /// Raised on a click of any button, before its own OnClick (the interface's click sound).
    static inline Event<> OnAnyClick;
    /// Raised when a pointer goes down on the (interactable) button.
    Event<> OnPointerDown;
    /// Raised when that pointer is lifted (over the button or not) or the press is cancelled.
    Event<> OnPointerUp;

    void SetInteractable(bool value);
    bool Interactable() const override { return interactable; }
    /// True from a pointer-down on the button until that pointer is lifted or cancelled.
    bool IsHeld() const { return held; }
    /// The first Label among the button's children (its caption), or nullptr.
    Label* Caption() const;

    bool HandlesPress() const override { return true; }
    void HandlePointerDown(const PointerEvent&) override;
    void HandlePointerUp(const PointerEvent&, bool inside) override;
    void HandleClick(const PointerEvent&) override;
    void HandlePointerCancel() override;
    void OnDisable() override;

protected:
    Color DrawColor() const override;

private:
    void Release();

    bool interactable = true;
    bool held = false;
};

}  // namespace engine::ui
