#pragma once
/// SelectionSpriteSwap: swaps an image between its normal picture and a selected one (the
/// settings window's option buttons show the choice in force with it).
#include "data/Sprite.h"
#include "platform/core/Component.h"

namespace engine::ui {
class Image;
}

namespace baton {

class SelectionSpriteSwap : public engine::Component {
public:
    /// The image to swap; Init takes the own object's image when not set.
    engine::ui::Image* targetImage = nullptr;
    /// Picture while selected.
    SpriteId selectedSprite;
    /// Picture while not selected; remembered from the image by Init.
    SpriteId normalSprite;

    /// Takes the own image if none is set and remembers its present picture as normalSprite.
    void Init();
    /// Shows selectedSprite when `sel`, else normalSprite.
    void UpdateSelection(bool sel);
};

}  // namespace baton
