#pragma once
// DrawContext: what a widget's Draw needs: the Dear ImGui draw list to add
// shapes to, the game font (at several sizes), the canvas scale and the alpha of the enclosing
// canvas groups. Widgets draw through its helpers so that only DrawContext.cpp
// and UiRenderer.cpp deal with ImGui. Rectangles are screen px; radii and font
// sizes passed here are reference px and scaled inside.

#include "platform/ui/UiTypes.h"

#include <span>
#include <string_view>

struct ImDrawList;
struct ImFont;

namespace engine::ui {

class DrawContext {
public:
    /// `fonts`: the game font rasterised at several sizes, smallest first (may be empty: text is
    /// then skipped); each text uses the smallest that is at least as large as it is drawn.
    DrawContext(ImDrawList* list, std::span<ImFont* const> fonts, float scale)
        : list(list), fonts(fonts), scale(scale) {}

    float Scale() const { return scale; }
    float Alpha() const { return alpha; }
    /// Multiplies the alpha of everything drawn until RestoreAlpha; returns the alpha before.
    float PushAlpha(float factor);
    void RestoreAlpha(float previous) { alpha = previous; }

    /// A filled rectangle, rounded with `radius` reference px.
    void FillRect(const Rect& rect, Color color, float radius = 0.0f) const;
    /// A rectangle outline `thickness` reference px wide.
    void StrokeRect(const Rect& rect, Color color, float radius, float thickness) const;
    /// A filled circle of `radius` screen px.
    void FillCircle(glm::vec2 center, float radius, Color color) const;
    /// A pie sector from 12 o'clock clockwise over `share` (0..1) of a full turn.
    void FillSector(const Rect& rect, float share, Color color) const;
    /// A textured rectangle (texture 0 draws nothing) with texture coordinates uv0..uv1.
    void Texture(unsigned texture, const Rect& rect, glm::vec2 uv0, glm::vec2 uv1, Color tint) const;
    /// Text of `fontSize` reference px aligned inside `rect`, line by line; "<b>" markup is drawn
    /// bold (RichText.h).
    void Text(const Rect& rect, std::string_view text, float fontSize, Color color, Align align) const;
    /// Width and height of `text` at `fontSize` reference px, screen px (0 without a font).
    glm::vec2 MeasureText(std::string_view text, float fontSize) const;
    /// Restricts drawing to `rect` (intersected with the present clip) until PopClip.
    void PushClip(const Rect& rect) const;
    void PopClip() const;

private:
    unsigned Pack(Color color) const;
    /// The font to draw `pixelSize` screen px text with, or nullptr without fonts.
    ImFont* FontFor(float pixelSize) const;
    /// Draws `text` (no line breaks) at `pos`, screen px, clipped to `clip`.
    void Run(glm::vec2 pos, std::string_view text, float fontSize, unsigned color, bool bold, const Rect& clip) const;

    ImDrawList* list;
    std::span<ImFont* const> fonts;
    float scale;
    float alpha = 1.0f;
};

}  // namespace engine::ui
