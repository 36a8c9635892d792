#pragma once
/// DialogDemoWindow: the widget gallery's window for trying the two embedded dialog kinds: one
/// button opens a yes/no confirmation (confirmable only every other time, to show the check),
/// another a choice of three; a label shows the last answer.
#include "menus/framework/ModalWindowBinary.h"
#include "menus/framework/ModalWindowInt.h"
#include "menus/framework/Window.h"

namespace engine::ui {
class Label;
class Widget;
}  // namespace engine::ui

namespace baton {

class DialogDemoWindow : public Window {
public:
    ModalWindowBinary confirmDialog;
    ModalWindowInt choiceDialog;
    engine::ui::Button* askButton = nullptr;
    engine::ui::Button* chooseButton = nullptr;
    /// Shows the last answer.
    engine::ui::Label* answerText = nullptr;

    /// The base Init, then both dialogs and the two open buttons.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;

private:
    void Answer(const std::string& text);

    int openings = 0;
    engine::Subscription askClick;
    engine::Subscription chooseClick;
};

/// For the widget gallery: a manager under `parent` holding the demo window, initialised and
/// opened. Paths: DialogsDemo/Dialogs/Panel/{Ask,Choose,Answer}, and the dialogs
/// DialogsDemo/Dialogs/{Confirm,Choice}.
WindowManager& BuildDialogsDemo(engine::ui::Widget& parent);

}  // namespace baton
