#pragma once
/// The frame the shop and offer popups share, built in code: a centred panel named "Panel" (the
/// window's main panel, hidden until opened) with the title top-left and a "Close" button (the
/// window's back button) top-right, and a grid of cards under the title.
#include <string>

#include <glm/vec2.hpp>

namespace engine::ui {
class Panel;
class Widget;
}  // namespace engine::ui

namespace baton {

class Window;

/// The panel of `window` under `root`, `size` reference px, titled `title`.
engine::ui::Panel& BuildPopupFrame(engine::ui::Widget& root, Window& window, const std::string& title, glm::vec2 size);

/// A container named `name` filling `panel` from `top` px down, laying its children out as cards
/// of `cell` px in `columns` columns.
engine::ui::Widget& BuildCardGrid(engine::ui::Widget& panel, const std::string& name, float top, glm::vec2 cell,
                                  int columns);

}  // namespace baton
