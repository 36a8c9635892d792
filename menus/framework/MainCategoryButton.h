#pragma once
/// MainCategoryButton: a tab button that also swaps its own image between a selected and a
/// normal picture.
#include "data/Sprite.h"
#include "menus/framework/CategoryButton.h"

namespace engine::ui {
class Image;
}

namespace baton {

class MainCategoryButton : public CategoryButton {
public:
    /// Picture shown while the tab is selected.
    SpriteId selectedSprite;
    /// Picture shown otherwise; remembered from the button's image by Init.
    SpriteId normalSprite;
    /// The image of this object, taken by Init.
    engine::ui::Image* buttonImage = nullptr;

    void Init(WindowManager& manager) override;
    void UpdateSelectionIndicator(WindowID selected) override;
};

}  // namespace baton
