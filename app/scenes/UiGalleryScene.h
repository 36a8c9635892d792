#pragma once
// The widget gallery ("baton --scene ui-gallery"): one screen showing every
// kind of widget working, so a person can try them and the screenshot test has
// a picture with everything in it.

#include "app/scenes/SceneRegistry.h"

#include <string_view>

namespace baton {

inline constexpr std::string_view kUiGallerySceneName = "ui-gallery";

/// Registers the gallery under kUiGallerySceneName.
void RegisterUiGalleryScene(engine::SceneManager& scenes, const SceneContext& context);

/// Builds the gallery into `scene`: a canvas named "Gallery" with one card per widget kind.
void BuildUiGallery(engine::Scene& scene, const SceneContext& context);

}  // namespace baton
