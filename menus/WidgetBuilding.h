#pragma once
/// Small helpers shared by the code that builds windows in code (the scene builders).
#include <string>

#include "platform/ui/UiTypes.h"

namespace engine::ui {
class Image;
class Label;
class Widget;
}  // namespace engine::ui

namespace baton {

/// A stretched, invisible container widget named `name` under `parent`.
engine::ui::Widget& CreateArea(engine::ui::Widget& parent, std::string name);

/// A left-aligned label placed at `position` (reference px from the parent's top-left), one line
/// of `fontSize` high and 760 px wide.
engine::ui::Label& PlaceLabel(engine::ui::Widget& parent, std::string name, std::string text, glm::vec2 position,
                              float fontSize);

/// The red dot at the top-right corner of a menu button that says something waits behind it
/// (a discount reached, a car to claim); it lets clicks through to the button.
engine::ui::Image& CreateAttentionDot(engine::ui::Widget& button);

/// Registers a one-pixel sprite of `color` under `name` unless a sprite of that name exists, so
/// sprite swaps show in the game's colours without content files.
void EnsureFlatSprite(const std::string& name, engine::ui::Color color);

}  // namespace baton
