#pragma once
// The car lab ("baton --scene car-lab", not reachable from the menus): any car of the
// catalogue on a long flat test ground, driven with the keyboard (arrows or WASD, Space for
// the handbrake) and followed by the camera, with the live tuning panel over it. The toolbar
// switches cars (Prev, Next), spawns the car afresh (Reset), saves and loads its car
// configuration file (Save, Load), takes a picture of it (Shot, into Screenshots/Cars/) and
// shows or hides the tuning panel (Tuning).

#include <filesystem>
#include <string_view>

#include "app/scenes/SceneContext.h"
#include "platform/core/SceneManager.h"

namespace baton {

class CarScreenshotHelper;
class ConfiguratorHelper;
class ContentCatalogues;
class TestSpawner;

inline constexpr std::string_view kCarLabSceneName = "car-lab";

/// What the lab is made of, for tests.
struct CarLab {
    TestSpawner* spawner = nullptr;
    ConfiguratorHelper* tuning = nullptr;
    CarScreenshotHelper* screenshots = nullptr;
};

/// Registers the lab under kCarLabSceneName.
void RegisterCarLabScene(engine::SceneManager& scenes, const SceneContext& context);

/// Builds the lab into `scene`; models load from `<contentDir>/models`. `catalogues` must
/// outlive the scene.
CarLab BuildCarLab(engine::Scene& scene, const ContentCatalogues& catalogues, const std::filesystem::path& contentDir);

}  // namespace baton
