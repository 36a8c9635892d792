/*
 * Draws a pie sector, a sprite or a flat rectangle, in the colour DrawColor returns.
 */
#include "platform/ui/Image.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/SpriteRegistry.h"

#include <algorithm>

namespace engine::ui {

Image::Image() { SetRaycastTarget(true); }

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Draw(DrawContext& ctx) const {
    const Rect& r = ScreenRect();
    const Color c = DrawColor();
    // Returns before the sprite lookup, so a radial image shows neither sprite nor rounded
    // corners.
    if (fillMethod == FillMethod::Radial) {
        ctx.FillSector(r, fillAmount, c);
        return;
    }
    Rect shown = r;
    glm::vec2 uvMax{1.0f, 1.0f};
    if (fillMethod == FillMethod::Horizontal) {
        shown.max.x = r.min.x + r.Width() * fillAmount;
        // Cuts the texture by the same share as the width, so the sprite is cropped and not
        // squeezed.
        uvMax.x = fillAmount;
    }
    if (shown.Empty()) {
        return;
    }
    const unsigned texture = sprite.empty() ? 0u : SpriteRegistry::Instance().Texture(sprite);
    if (texture != 0) {
        ctx.Texture(texture, shown, {0.0f, 0.0f}, uvMax, c);
        return;
    }
    ctx.FillRect(shown, c, cornerRadius);
}

}  // namespace engine::ui
