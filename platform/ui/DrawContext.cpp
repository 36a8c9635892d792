/*
 * Draws the interface's shapes, images and text into an ImGui draw list. Rectangles and positions
 * arrive in screen px, while font sizes, corner radii and stroke thickness are in reference px and
 * are multiplied by scale here. Colours go through Pack, which applies the running alpha that
 * PushAlpha lowers. Text splits its input into runs, measures them and hands each to Run;
 * measuring and drawing choose their font through FontFor, so widths match.
 */
#include "platform/ui/DrawContext.h"

#include "platform/ui/RichText.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

ImVec2 V(glm::vec2 p) { return ImVec2(p.x, p.y); }

/// Segments of a full circle for a sector or circle of `radius` screen px.
int Segments(float radius) { return std::clamp(static_cast<int>(radius * 0.75f), 12, 96); }

}  // namespace

// Factors multiply when nested: 0.5 inside 0.5 draws at 0.25. The old value is returned so that
// the caller can restore it afterwards.
float DrawContext::PushAlpha(float factor) {
    const float previous = alpha;
    alpha *= factor;
    return previous;
}

unsigned DrawContext::Pack(Color c) const {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

void DrawContext::FillRect(const Rect& rect, Color color, float radius) const {
    if (color.a * alpha <= 0.0f || rect.Empty()) {
        return;
    }
    // The corner radius stops at half the shorter side: 20 at scale 2 on a 100x30 rectangle gives
    // min(40, 15) = 15, fully rounded ends.
    const float r = std::min(radius * scale, std::min(rect.Width(), rect.Height()) * 0.5f);
    list->AddRectFilled(V(rect.min), V(rect.max), Pack(color), r);
}

void DrawContext::StrokeRect(const Rect& rect, Color color, float radius, float thickness) const {
    if (color.a * alpha <= 0.0f || rect.Empty()) {
        return;
    }
    const float r = std::min(radius * scale, std::min(rect.Width(), rect.Height()) * 0.5f);
    list->AddRect(V(rect.min), V(rect.max), Pack(color), r, 0, thickness * scale);
}

void DrawContext::FillCircle(glm::vec2 center, float radius, Color color) const {
    if (color.a * alpha > 0.0f && radius > 0.0f) {
        list->AddCircleFilled(V(center), radius, Pack(color), Segments(radius));
    }
}

void DrawContext::FillSector(const Rect& rect, float share, Color color) const {
    share = std::clamp(share, 0.0f, 1.0f);
    if (color.a * alpha <= 0.0f || share <= 0.0f || rect.Empty()) {
        return;
    }
    const glm::vec2 c = rect.Center();
    const float radius = std::min(rect.Width(), rect.Height()) * 0.5f;
    constexpr float kTwoPi = 6.28318530718f;
    const float start = -kTwoPi * 0.25f;  // 12 o'clock; y grows downwards, so + is clockwise
    // Steps shrink with the share: radius 40 has 30 segments, so a quarter takes ceil(7.5) = 8.
    // Two is the least, so a thin sliver still has an arc.
    const int steps = std::max(2, static_cast<int>(std::ceil(Segments(radius) * share)));
    // The centre must come first: the convex fill fans its triangles out from the first point,
    // which also covers sectors of more than half a circle.
    list->PathLineTo(V(c));
    list->PathArcTo(V(c), radius, start, start + kTwoPi * share, steps);
    list->PathFillConvex(Pack(color));
}

void DrawContext::Texture(unsigned texture, const Rect& rect, glm::vec2 uv0, glm::vec2 uv1, Color tint) const {
    if (texture == 0 || tint.a * alpha <= 0.0f) {
        return;
    }
    // Widened to pointer size first, so the cast to ImTextureID does not start from a narrower
    // integer.
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture));
    list->AddImage(id, V(rect.min), V(rect.max), V(uv0), V(uv1), Pack(tint));
}

// Relies on the fonts being ordered from small to large. The first one at least as big as asked is
// taken, so glyphs are shrunk rather than enlarged: with 16, 32 and 64, a request for 20 gets 32.
// Beyond the largest, the last font is stretched.
ImFont* DrawContext::FontFor(float pixelSize) const {
    for (ImFont* f : fonts) {
        if (f->FontSize >= pixelSize) {
            return f;
        }
    }
    return fonts.empty() ? nullptr : fonts.back();
}

glm::vec2 DrawContext::MeasureText(std::string_view text, float fontSize) const {
    ImFont* font = FontFor(fontSize * scale);
    if (!font) {
        return {0.0f, 0.0f};
    }
    const ImVec2 s = font->CalcTextSizeA(fontSize * scale, 1e9f, 0.0f, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

void DrawContext::Run(glm::vec2 pos, std::string_view text, float fontSize, unsigned color, bool bold,
                      const Rect& clip) const {
    ImFont* font = FontFor(fontSize * scale);
    const ImVec4 clipRect(clip.min.x, clip.min.y, clip.max.x, clip.max.y);
    // Whole pixels keep the glyphs sharp.
    const ImVec2 at(std::floor(pos.x), std::floor(pos.y));
    list->AddText(font, fontSize * scale, at, color, text.data(), text.data() + text.size(), 0.0f, &clipRect);
    if (bold) {
        // One font only: bold is the same glyphs drawn again a little to the right.
        const float offset = std::max(1.0f, fontSize * scale / 28.0f);
        list->AddText(font, fontSize * scale, ImVec2(at.x + offset, at.y), color, text.data(),
                      text.data() + text.size(), 0.0f, &clipRect);
    }
}

void DrawContext::Text(const Rect& rect, std::string_view text, float fontSize, Color color, Align align) const {
    if (fonts.empty() || text.empty() || color.a * alpha <= 0.0f) {
        return;
    }
    const auto lines = ParseRichText(text);
    const float lineHeight = fontSize * scale;
    // The arithmetic needs Align to number its nine values row by row, left to right: 5 gives
    // column 2 and row 1, so right and middle. Reordering the enum would move text.
    const int index = static_cast<int>(align);
    const float fx = static_cast<float>(index % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float fy = static_cast<float>(index / 3) * 0.5f;  // 0 top, 0.5 middle, 1 bottom
    // When the lines are taller than the rectangle the spare height is negative: middle-aligned
    // text then overflows evenly at top and bottom, and Run clips it to the rectangle.
    float y = rect.min.y + (rect.Height() - lineHeight * static_cast<float>(lines.size())) * fy;
    const unsigned packed = Pack(color);
    for (const auto& line : lines) {
        float width = 0.0f;
        for (const TextRun& run : line) {
            width += MeasureText(run.text, fontSize).x;
        }
        // Each line is aligned by its own width, the sum of its runs.
        float x = rect.min.x + (rect.Width() - width) * fx;
        for (const TextRun& run : line) {
            Run({x, y}, run.text, fontSize, packed, run.bold, rect);
            x += MeasureText(run.text, fontSize).x;
        }
        y += lineHeight;
    }
}

// The new rectangle is intersected with the current clip, so a nested area cannot draw outside its
// parent's. Each push needs a matching PopClip.
void DrawContext::PushClip(const Rect& rect) const { list->PushClipRect(V(rect.min), V(rect.max), true); }

void DrawContext::PopClip() const { list->PopClipRect(); }

}  // namespace engine::ui
