/*
 * Builds a small window with two buttons that open embedded dialogs, and writes each answer to a
 * label. BuildDialogsDemo creates the widgets and wires them into the window, then registers,
 * initialises and opens it through a window manager of its own. The confirmation's text and its
 * check both depend on the parity of one opening counter.
 */
#include "menus/DialogDemoWindow.h"

#include "menus/ModalDialogBuilders.h"
#include "menus/WidgetBuilding.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {

void DialogDemoWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    // The check and the text use the same test, so they agree: openings 1 and 3 offer the car,
    // opening 2 reports too little money.
    confirmDialog.canConfirmCheckAction = [this] { return openings % 2 == 1; };
    confirmDialog.mainTextDelegate = [this] {
        return openings % 2 == 1 ? std::string("Buy this car for $ 1,500?")
                                 : std::string("Not enough money this time.");
    };
    confirmDialog.Init();
    choiceDialog.mainTextDelegate = [] { return std::string("Choose a paint finish"); };
    choiceDialog.Init();
    if (askButton) {
        askClick = askButton->OnClick.Subscribe([this] {
            // Counted before Open, so the delegates see the number of the opening under way and
            // the very first one can be confirmed.
            ++openings;
            confirmDialog.Open([this](bool) { Answer("Confirmed"); });
        });
    }
    if (chooseButton) {
        chooseClick = chooseButton->OnClick.Subscribe(
            [this] { choiceDialog.Open([this](int variant) { Answer("Variant " + std::to_string(variant)); }); });
    }
}

void DialogDemoWindow::Answer(const std::string& text) {
    if (answerText) answerText->SetText(text);
}

WindowManager& BuildDialogsDemo(engine::ui::Widget& parent) {
    namespace ui = engine::ui;
    ui::Widget& holder = CreateArea(parent, "DialogsDemo");
    auto& manager = *holder.GetGameObject().AddComponent<WindowManager>();
    ui::Widget& root = CreateArea(holder, "Dialogs");
    auto& window = *root.GetGameObject().AddComponent<DialogDemoWindow>();
    ui::Panel& panel = ui::CreatePanel(root, "Panel");
    panel.SetRect({40.0f, -40.0f}, {600.0f, 200.0f}, {0.0f, 1.0f});
    panel.SetCornerRadius(ui::style::kCornerRadius);
    // The widget pointers are filled in before the manager is initialised, because the window's
    // Init subscribes only to buttons that are already set.
    window.mainPanel = &panel.GetGameObject();
    window.askButton = &ui::CreateButton(panel, "Ask", "Buy car?");
    window.askButton->SetRect({30.0f, 30.0f}, {260.0f, ui::style::kTouchTarget});
    window.chooseButton = &ui::CreateButton(panel, "Choose", "Paint finish");
    window.chooseButton->SetRect({310.0f, 30.0f}, {260.0f, ui::style::kTouchTarget});
    window.answerText = &PlaceLabel(panel, "Answer", "", {30.0f, 120.0f}, ui::style::kFontSize);
    window.answerText->SetSize({540.0f, 50.0f});
    // The dialogs are placed under the root, beside the panel and not inside it.
    BuildBinaryDialog(root, window.confirmDialog, "Confirm");
    BuildIntDialog(root, window.choiceDialog, "Choice", {"Matte", "Gloss", "Metal"});
    // The panel starts hidden; showing it is left to the manager's Open below.
    panel.SetActive(false);
    manager.Register(WindowID::Lobby, window);  // the demo manager's only window; any identifier serves
    manager.Init({});
    manager.Open(WindowID::Lobby, false);
    return manager;
}

}  // namespace baton
