#pragma once
// The 3D set of the menu scene: sky camera with the wasted post layer (off),
// a sun, the ground, the lit lobby stand, the garage with its main stand and
// three place stands, and the camera spots of the windows.
//
// Positions (metres): lobby stand at the origin; garage stands around x = 24.

#include <array>
#include <filesystem>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace baton {

struct MenuWorld {
    engine::GameObject* camera = nullptr;
    /// Where the car on display stands (placeholders of the display modules).
    engine::GameObject* lobbyStand = nullptr;
    engine::GameObject* garageStand = nullptr;
    std::array<engine::GameObject*, 3> garagePlaces{};
    /// Camera spots.
    engine::GameObject* lobbySpot = nullptr;
    engine::GameObject* firstCarSpot = nullptr;
    engine::GameObject* garageSpot = nullptr;
    engine::GameObject* pickerSpot = nullptr;
};

/// Builds the set; car models load from `modelsDir` (the asset store's root).
MenuWorld BuildMenuWorld(engine::Scene& scene, const std::filesystem::path& modelsDir);

}  // namespace baton
