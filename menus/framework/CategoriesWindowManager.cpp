/*
 * Runs tabs on top of the base window manager, passing each successful open on to the nested
 * manager and the category buttons.
 */
#include "menus/framework/CategoriesWindowManager.h"

#include "menus/framework/CategoryButton.h"

namespace baton {

void CategoriesWindowManager::Init(const WindowParams& paramsList) {
    WindowManager::Init(paramsList);
    for (CategoryButton* button : categoryButtons) {
        if (button) button->Init(*this);
    }
    if (subCategoriesWindowManager) subCategoriesWindowManager->Init({});
}

bool CategoriesWindowManager::Open(WindowID windowId, bool storeHistory) {
    // A refused open returns early, so the marks and the nested manager keep their state.
    if (!WindowManager::Open(windowId, storeHistory)) return false;
    if (subCategoriesWindowManager) {
        // A tab without a default leaves the nested manager as it was.
        if (const WindowID* sub = defaultSubCategories.TryGetValue(windowId)) {
            subCategoriesWindowManager->Open(*sub, true);
        }
    }
    for (CategoryButton* button : categoryButtons) {
        if (button) button->UpdateSelectionIndicator(windowId);
    }
    return true;
}

}  // namespace baton
