#pragma once
// The widget gallery ("baton --scene ui-gallery"): every kind of widget and
// the game's windows working, so a person can try them; the screenshot test
// takes its picture of the widget page.

#include "app/scenes/SceneContext.h"
#include "platform/core/SceneManager.h"

#include <string_view>

namespace baton {

inline constexpr std::string_view kUiGallerySceneName = "ui-gallery";

/// Registers the gallery under kUiGallerySceneName.
void RegisterUiGalleryScene(engine::SceneManager& scenes, const SceneContext& context);

class ContentCatalogues;

/// Builds the gallery into `scene`: a canvas named "Gallery" with a tab per page: "Widgets" (one
/// card per widget kind), then the game's own windows working on the stored profile (loaded
/// here). `catalogues` must outlive the scene.
void BuildUiGallery(engine::Scene& scene, const ContentCatalogues& catalogues);

}  // namespace baton
