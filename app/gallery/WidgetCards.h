#pragma once
// The widget page of the gallery: a scrolling grid of cards, one per kind of
// widget (buttons, images and fills, labels, slider/toggle/text field, canvas
// group and touch drag area, layouts, scroll view, scroll-snap list), each wired so
// that it reacts when tried.

#include "platform/ui/Widget.h"

namespace baton {

/// Fills `page` (stretched over its parent) with the widget cards.
void BuildWidgetCards(engine::ui::Widget& page);

}  // namespace baton
