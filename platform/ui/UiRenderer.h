#pragma once
// UiRenderer: draws every canvas of a UiSystem into a Dear ImGui draw list,
// back to front, honouring visibility, canvas groups and clipping. The app
// calls it once per frame between ImGui::NewFrame and ImGui::Render; a test can
// call it with a headless ImGui context (no GPU needed to build draw lists).

struct ImDrawList;
struct ImFont;

namespace engine::ui {

class UiSystem;

/// Lays out and draws every canvas of `system` (font may be nullptr: text is then skipped).
void DrawUi(UiSystem& system, ImDrawList* list, ImFont* font);

}  // namespace engine::ui
