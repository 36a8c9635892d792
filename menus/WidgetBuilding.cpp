/*
 * Creates and sizes common widgets for windows built in code, and registers one-pixel colour
 * sprites on demand.
 */
#include "menus/WidgetBuilding.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiFactory.h"

namespace baton {

engine::ui::Widget& CreateArea(engine::ui::Widget& parent, std::string name) {
    engine::ui::Widget& area = engine::ui::Create<engine::ui::Widget>(parent, std::move(name));
    area.Stretch();
    return area;
}

engine::ui::Label& PlaceLabel(engine::ui::Widget& parent, std::string name, std::string text, glm::vec2 position,
                              float fontSize) {
    engine::ui::Label& label = engine::ui::CreateLabel(parent, std::move(name), std::move(text), fontSize);
    // The height leaves room around the glyphs: font size 20 gives a 28 px line.
    label.SetRect(position, {760.0f, fontSize * 1.4f});
    label.SetAlignment(engine::ui::Align::Left);
    return label;
}

void EnsureFlatSprite(const std::string& name, engine::ui::Color color) {
    auto& sprites = engine::ui::SpriteRegistry::Instance();
    // The first registration wins: a second call with the same name and another colour changes
    // nothing.
    if (sprites.Has(name)) return;
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. Channels must lie in 0 to 1 to
    // fit the byte.
    auto channel = [](float c) { return static_cast<unsigned char>(c * 255.0f + 0.5f); };
    sprites.Add(name, {1, 1}, {channel(color.r), channel(color.g), channel(color.b), channel(color.a)});
}

engine::ui::Image& CreateAttentionDot(engine::ui::Widget& button) {
    auto& dot = engine::ui::Create<engine::ui::Image>(button, "Attention");
    dot.SetRect({-6.0f, -6.0f}, {22.0f, 22.0f}, {1.0f, 0.0f});
    // Half of the 22 px side, which rounds the square into a circle.
    dot.SetCornerRadius(11.0f);
    dot.SetColor({0.90f, 0.15f, 0.15f, 1.0f});
    dot.SetRaycastTarget(false);
    return dot;
}

}  // namespace baton
