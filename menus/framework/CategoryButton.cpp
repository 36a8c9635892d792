/*
 * Links a clickable button to one window of a manager: clicks ask the manager to open it, and the
 * manager reports the selection back through UpdateSelectionIndicator.
 */
#include "menus/framework/CategoryButton.h"

#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace baton {

void CategoryButton::Init(WindowManager& manager) {
    windowManager = &manager;
    button = GetGameObject().GetComponent<engine::ui::Button>();
    if (button) {
        click = button->OnClick.Subscribe([this] { OnClick(); });
    } else {
        engine::log::Error("Category button '{}' has no button to click", GetGameObject().Name());
    }
    // Starts hidden even for the first tab; the mark appears once a selection is reported.
    if (seletionIdicator) seletionIdicator->SetActive(false);
}

void CategoryButton::OnClick() {
    if (windowManager) windowManager->Open(targetWindow, false);
}

void CategoryButton::UpdateSelectionIndicator(WindowID selected) {
    if (seletionIdicator) seletionIdicator->SetActive(selected == targetWindow);
}

}  // namespace baton
