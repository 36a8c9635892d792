/*
 * Links a screen to its manager and switches its panels as one group, skipping null ones.
 */
#include "menus/framework/Window.h"

#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace baton {

void Window::Init(WindowManager& wm, const WindowParams&) {
    // Stored before the early return, so windows without a back button also know their manager.
    windowManager = &wm;
    if (!backButton) return;
    backClick = backButton->OnClick.Subscribe([this] { windowManager->Back(); });
}

void Window::Open() { ShowPanels(true); }

void Window::Close() { ShowPanels(false); }

void Window::ShowPanels(bool visible) {
    if (mainPanel) mainPanel->SetActive(visible);
    for (engine::GameObject* panel : additionalPanels) {
        if (panel) panel->SetActive(visible);
    }
}

}  // namespace baton
