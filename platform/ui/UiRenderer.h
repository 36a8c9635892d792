#pragma once
// DrawUi: draws every canvas of a UiSystem into a Dear ImGui draw list,
// back to front, honouring visibility, canvas groups and clipping. The app
// calls it once per frame between ImGui::NewFrame and ImGui::Render; a test can
// call it with a headless ImGui context (no GPU needed to build draw lists).

#include <span>

struct ImDrawList;
struct ImFont;

namespace engine::ui {

class UiSystem;

/// Lays out and draws every canvas of `system`. `fonts`: the game font at several sizes, smallest
/// first (empty: text is skipped).
void DrawUi(UiSystem& system, ImDrawList* list, std::span<ImFont* const> fonts);

}  // namespace engine::ui
