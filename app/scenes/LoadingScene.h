#pragma once
// The loading scene: a full-screen overlay with a progress bar and percentage
// that loads "MainMenu" in the background, fades out and unloads itself.

namespace engine {
class Scene;
}

namespace baton {

/// Widget paths: Loading/Overlay/{Title,Bar/Fill,Percent}.
void BuildLoadingScene(engine::Scene& scene);

}  // namespace baton
