/*
 * Lays out the UI, then walks each canvas depth first, drawing a parent before its children so
 * that children appear on top.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

namespace {

void DrawTree(const Widget& widget, DrawContext& ctx) {
    if (!widget.IsVisible()) {
        return;
    }
    const auto* group = widget.GetGameObject().GetComponent<CanvasGroup>();
    const float fade = group ? group->Alpha() : 1.0f;
    // A fully faded group skips its whole subtree.
    if (fade <= 0.0f) {
        return;
    }
    const float previousAlpha = ctx.PushAlpha(fade);
    widget.Draw(ctx);
    const bool clip = widget.ClipsChildren();
    // Pushed after the widget's own Draw, so the clip applies to its children only.
    if (clip) {
        ctx.PushClip(widget.ScreenRect());
    }
    for (const Widget* child : widget.ChildWidgets()) {
        DrawTree(*child, ctx);
    }
    if (clip) {
        ctx.PopClip();
    }
    // Undoes this widget's fade before its siblings are drawn.
    ctx.RestoreAlpha(previousAlpha);
}

}  // namespace

void DrawUi(UiSystem& system, ImDrawList* list, std::span<ImFont* const> fonts) {
    system.Layout();
    for (const Canvas* canvas : system.Canvases()) {
        // Each canvas has its own scale, so each gets its own context.
        DrawContext ctx(list, fonts, canvas->Scale());
        DrawTree(*canvas, ctx);
    }
}

}  // namespace engine::ui
