#pragma once
/// CategoriesWindowManager: a window manager whose windows are tabs selected by category buttons.
///
/// Opening a tab marks the category buttons and, when a nested manager is present and the tab has
/// a default sub-category, opens that sub-category in the nested manager (the parts-upgrade screen
/// nests one for sub-categories). Buttons and the nested manager are scene components owned by
/// the scene.
#include <vector>

#include "data/SerializableDictionary.h"
#include "menus/framework/WindowManager.h"

namespace baton {

class CategoryButton;

class CategoriesWindowManager : public WindowManager {
public:
    /// The tab buttons, in the order they are initialised and marked.
    std::vector<CategoryButton*> categoryButtons;
    /// Nested manager for sub-categories; optional.
    CategoriesWindowManager* subCategoriesWindowManager = nullptr;
    /// For a category window, the sub-category window that opens with it in the nested manager.
    SerializableDictionary<WindowID, WindowID> defaultSubCategories;

    /// The base Init, then Init(this) on every category button, then the nested manager's Init
    /// with an empty list.
    void Init(const WindowParams& paramsList) override;
    /// The base Open, then the default sub-category (with history) in the nested manager, then
    /// every category button's selection mark.
    bool Open(WindowID windowId, bool storeHistory) override;
};

}  // namespace baton
