#pragma once
// Image: a rectangle filled with a sprite or a flat colour, optionally rounded,
// optionally showing only part of itself (a progress bar or a radial timer).
//
// The sprite is looked up by name in the SpriteRegistry when drawn; an empty
// name, or a name the registry does not know, draws the flat colour. The colour
// tints the sprite (multiplied per channel, alpha included). Images catch
// pointers by default (a panel blocks the buttons behind it).

#include "platform/ui/UiTypes.h"
#include "platform/ui/Widget.h"

#include <string>

namespace engine::ui {

class Image : public Widget {
public:
    Image();

    /// Name of the sprite to show; "" for a flat colour.
    void SetSprite(std::string name) { sprite = std::move(name); }
    const std::string& Sprite() const { return sprite; }
    /// Flat colour, or tint of the sprite.
    void SetColor(Color value) { color = value; }
    Color GetColor() const { return color; }
    /// Corner radius, reference px (0 = square corners).
    void SetCornerRadius(float radius) { cornerRadius = radius; }
    float CornerRadius() const { return cornerRadius; }
    void SetFillMethod(FillMethod method) { fillMethod = method; }
    FillMethod GetFillMethod() const { return fillMethod; }
    /// Share shown with a fill method, clamped to 0..1.
    void SetFillAmount(float amount);
    float FillAmount() const { return fillAmount; }

    void Draw(DrawContext& ctx) const override;

protected:
    /// The colour actually drawn (buttons darken it while pressed or disabled).
    virtual Color DrawColor() const { return color; }

private:
    std::string sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float cornerRadius = 0.0f;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
};

}  // namespace engine::ui
