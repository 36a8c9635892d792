/*
 * Edits the player's name in newName, which follows the text field, and writes it to the profile
 * only on apply. Every change to newName is followed by UpdateApplyButton, so the button matches
 * its validity.
 */
#include "menus/NameEnterWindow.h"

#include "data/PlayerSave.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"

namespace baton {

void NameEnterWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    if (inputField)
        change_ = inputField->OnValueChanged.Subscribe([this](const std::string& v) { OnChangeFieldValue(v); });
    if (applyButton) apply_ = applyButton->OnClick.Subscribe([this] { SetPlayerName(); });
}

void NameEnterWindow::Open() {
    Window::Open();
    auto player = PlayerSave::Instance();
    newName = player ? player->name : std::string();
    // This does not raise the change event, so newName is set directly above and the button is
    // updated below.
    if (inputField) inputField->SetTextWithoutNotify(newName);
    UpdateApplyButton();
}

void NameEnterWindow::OnChangeFieldValue(const std::string& val) {
    newName = val;
    UpdateApplyButton();
}

void NameEnterWindow::UpdateApplyButton() {
    if (applyButton) applyButton->SetInteractable(IsValidName());
}

void NameEnterWindow::SetPlayerName() {
    auto player = PlayerSave::Instance();
    // An empty name leaves the profile unchanged and the window open.
    if (!player || !IsValidName()) {
        return;
    }
    player->name = newName;
    if (windowManager) windowManager->Open(nextWindowId, false);
}

}  // namespace baton
