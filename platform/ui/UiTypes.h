#pragma once
// Small value types shared by every widget: rectangles, colours, alignment,
// fill modes, keys and pointer events.
//
// Coordinates: the origin is the top-left corner of the screen, x grows to the
// right and y grows downwards. "Screen px" are pixels of the window's drawable
// (high-DPI aware); "reference px" are pixels of the canvas' reference
// resolution, which the canvas scales to the screen (see Canvas.h).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

/// RGBA colour, each channel 0..1 (alpha 1 = opaque).
using Color = glm::vec4;

/// An axis-aligned rectangle from `min` (top-left) to `max` (bottom-right).
struct Rect {
    glm::vec2 min{0.0f, 0.0f};
    glm::vec2 max{0.0f, 0.0f};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    /// True when `p` lies inside; the right and bottom edges are outside.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    /// The overlap of both rectangles (empty, with max <= min, when they do not meet).
    Rect Intersect(const Rect& other) const;
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

/// Where text sits inside its label's rectangle.
enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// How an image shows only part of itself (Image::SetFillAmount).
enum class FillMethod {
    None,        ///< The whole image is drawn.
    Horizontal,  ///< The left `fillAmount` share of the width is drawn.
    Radial,      ///< A clockwise sector from 12 o'clock covering `fillAmount` of a full turn, in
                 ///< the image's flat colour (timers and rings; the sprite is not drawn).
};

/// Keys the widget layer reacts to (text itself arrives as UTF-8 text events).
enum class Key { Backspace, Enter, Escape };

/// One pointer (touch or mouse) event as a widget receives it.
struct PointerEvent {
    glm::vec2 position{0.0f};    ///< Where the pointer is now, screen px.
    glm::vec2 delta{0.0f};       ///< Movement since the previous event of this pointer, screen px.
    glm::vec2 screenSize{0.0f};  ///< Size of the screen the event happened on, px.
};

}  // namespace engine::ui
