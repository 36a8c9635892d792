/*
 * Passes Init and Open on to the tab manager, each after the base call; without a manager only the
 * base part runs.
 */
#include "menus/SettingsWindow.h"

#include "menus/framework/CategoriesWindowManager.h"

namespace baton {

void SettingsWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    if (categoriesWindowManager) categoriesWindowManager->Init({});
}

void SettingsWindow::Open() {
    Window::Open();
    if (categoriesWindowManager) categoriesWindowManager->Open(WindowID::CatAudioSettings, true);
}

}  // namespace baton
