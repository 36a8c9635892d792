/*
 * Applies the style once, at construction, so later setter calls override it.
 */
#include "platform/ui/Panel.h"

#include "platform/ui/UiStyle.h"

namespace engine::ui {

Panel::Panel() {
    SetColor(style::kPanel);
    SetCornerRadius(style::kCornerRadius);
}

}  // namespace engine::ui
