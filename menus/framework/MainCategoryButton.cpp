/*
 * Adds a picture swap to the category button's selection mark.
 */
#include "menus/framework/MainCategoryButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace baton {

void MainCategoryButton::Init(WindowManager& manager) {
    CategoryButton::Init(manager);
    buttonImage = GetGameObject().GetComponent<engine::ui::Image>();
    // Init must run while the image shows its unselected picture, because this sprite is what
    // deselecting restores.
    if (buttonImage) normalSprite = buttonImage->Sprite();
}

void MainCategoryButton::UpdateSelectionIndicator(WindowID selected) {
    CategoryButton::UpdateSelectionIndicator(selected);
    if (buttonImage) buttonImage->SetSprite(selected == targetWindow ? selectedSprite : normalSprite);
}

}  // namespace baton
