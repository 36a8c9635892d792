/*
 * Keeps a group's opacity within 0..1, even when a fade overshoots.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace engine::ui {

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

}  // namespace engine::ui
