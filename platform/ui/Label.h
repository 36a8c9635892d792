#pragma once
// Label: one or more lines of text ('\n' breaks lines) in the game's font,
// drawn inside the widget's rectangle with an alignment. Labels do not catch
// pointers. The text is UTF-8.

#include "platform/ui/UiTypes.h"
#include "platform/ui/Widget.h"

#include <string>

namespace engine::ui {

class Label : public Widget {
public:
    Label();

    void SetText(std::string value) { text = std::move(value); }
    const std::string& Text() const { return text; }
    /// Text colour with alpha.
    void SetColor(Color value) { color = value; }
    Color GetColor() const { return color; }
    /// Font size (line height), reference px.
    void SetFontSize(float size) { fontSize = size; }
    float FontSize() const { return fontSize; }
    void SetAlignment(Align value) { alignment = value; }
    Align Alignment() const { return alignment; }

    void Draw(DrawContext& ctx) const override;

private:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 32.0f;
    Align alignment = Align::Center;
};

}  // namespace engine::ui
