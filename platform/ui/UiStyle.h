#pragma once
// The game's look: one place for the colours, corner radii and sizes every
// widget uses by default. Sizes are reference px (see Canvas.h); touch targets
// are at least kTouchTarget high so a thumb hits them on a phone.

#include "platform/ui/UiTypes.h"

namespace engine::ui::style {

inline constexpr float kTouchTarget = 72.0f;
inline constexpr float kCornerRadius = 16.0f;
inline constexpr float kFontSize = 30.0f;
inline constexpr float kSmallFontSize = 22.0f;
inline constexpr float kTitleFontSize = 44.0f;
inline constexpr float kSpacing = 16.0f;

inline constexpr Color kPanel{0.10f, 0.13f, 0.20f, 0.94f};
inline constexpr Color kPanelLight{0.18f, 0.22f, 0.32f, 1.0f};
inline constexpr Color kAccent{0.98f, 0.55f, 0.12f, 1.0f};
inline constexpr Color kAccentDark{0.72f, 0.36f, 0.05f, 1.0f};
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTextMuted{0.70f, 0.74f, 0.82f, 1.0f};
inline constexpr Color kTrack{0.28f, 0.32f, 0.42f, 1.0f};
inline constexpr Color kFieldBackground{0.05f, 0.07f, 0.11f, 1.0f};

/// Multiplier of a button's colour while it is held down.
inline constexpr float kPressedShade = 0.75f;
/// Multiplier of a non-interactable widget's alpha.
inline constexpr float kDisabledAlpha = 0.45f;

}  // namespace engine::ui::style
