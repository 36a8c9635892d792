/*
 * Passes non-empty text to DrawContext with the widget's screen rectangle; colour and size start
 * from the style defaults.
 */
#include "platform/ui/Label.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/UiStyle.h"

namespace engine::ui {

Label::Label() : color(style::kText), fontSize(style::kFontSize) {}

void Label::Draw(DrawContext& ctx) const {
    if (!text.empty()) {
        ctx.Text(ScreenRect(), text, fontSize, color, alignment);
    }
}

}  // namespace engine::ui
