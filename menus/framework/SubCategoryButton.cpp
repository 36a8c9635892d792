/*
 * Adds a caption colour to the tab button: Init finds the label and greys it, and each selection
 * update recolours it once the base class has run.
 */
#include "menus/framework/SubCategoryButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace baton {

void SubCategoryButton::Init(WindowManager& manager) {
    CategoryButton::Init(manager);
    text = GetGameObject().GetComponentInChildren<engine::ui::Label>(true);
    if (text) text->SetColor(unselectedColor);
}

void SubCategoryButton::UpdateSelectionIndicator(WindowID selected) {
    CategoryButton::UpdateSelectionIndicator(selected);
    // A tab without a label still gets the base indicator.
    if (!text) return;
    text->SetColor(selected == targetWindow ? engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f} : unselectedColor);
}

}  // namespace baton
