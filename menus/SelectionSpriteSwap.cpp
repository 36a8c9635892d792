/*
 * Remembers an image's picture at Init so that UpdateSelection can switch back to it after showing
 * the selected one.
 */
#include "menus/SelectionSpriteSwap.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace baton {

void SelectionSpriteSwap::Init() {
    if (!targetImage) targetImage = GetGameObject().GetComponent<engine::ui::Image>();
    if (!targetImage) {
        engine::log::Error("Selection sprite swap '{}' has no image to swap", GetGameObject().Name());
        return;
    }
    // Call Init while the image is unselected, or the selected picture is kept as the normal one.
    normalSprite = targetImage->Sprite();
}

void SelectionSpriteSwap::UpdateSelection(bool sel) {
    if (targetImage) targetImage->SetSprite(sel ? selectedSprite : normalSprite);
}

}  // namespace baton
