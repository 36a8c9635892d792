/*
 * Builds a drivable scene in one constructor and hands tests the spawner, panel and keyboard to
 * act on. Catalogue data flows from the content folder into the resource manager, the spawner and
 * the panel, which hold pointers into the same catalogues object, so a change to it is seen by all
 * three. The spawner links the keyboard and camera to its car, and the panel works through the
 * spawner. Construction does not wait for a car: call CarReady before Car.
 */
#pragma once
// A headless car lab for the developer tool tests: the content's catalogues and car models,
// a flat ground, the spawner with its keyboard input and follow camera, and the tuning panel
// on a canvas.
#include <cstdlib>
#include <filesystem>

#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/input/KeyboardCarInput.h"
#include "vehicles/tools/ConfiguratorHelper.h"
#include "vehicles/tools/TestSpawner.h"

namespace baton::test {

inline std::filesystem::path ContentDir() {
    // The environment variable lets the tests run from any directory; without it the content is
    // looked up below the current one.
    const char* source = std::getenv("BATON_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

struct CarLab {
    engine::test::TestWorld world;
    ContentCatalogues catalogues;
    // These three point at components on objects of the world's scene, so they are not deleted
    // here and must not be used after the lab is gone.
    TestSpawner* spawner = nullptr;
    ConfiguratorHelper* panel = nullptr;
    KeyboardCarInput* keyboard = nullptr;

    CarLab() {
        // The audio system is one instance for the whole process, so it is reset on the way in and
        // out to keep one test's state from reaching the next.
        engine::AudioSystem::Instance().Reset();
        // Fixed, because tests drag sliders by pixel amounts and the layout depends on the screen
        // size.
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        catalogues.Load(ContentDir());
        engine::Scene& scene = world.Scene();
        engine::BuildFlatGround(scene, "Ground", 200.0f, 400.0f, 20.0f);
        auto* host = scene.CreateObject("Models")->AddComponent<engine::AssetStoreHost>(ContentDir() / "models");
        auto* resources = scene.CreateObject("Resources")->AddComponent<CarResourceManager>();
        resources->carResourcesHolder = &catalogues.carResourcesSo;
        resources->store = host->Store();
        keyboard = scene.CreateObject("Keyboard")->AddComponent<KeyboardCarInput>();
        keyboard->SetIsInteractable(true);
        auto* camera = scene.CreateObject("Camera")->AddComponent<engine::VehicleCamera>();
        engine::GameObject* spawnAt = scene.CreateObject("Spawner");
        spawnAt->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
        spawner = spawnAt->AddComponent<TestSpawner>();
        spawner->carConfigSO = &catalogues.carConfigSo;
        spawner->input = keyboard;
        spawner->cameraController = camera;
        auto& canvas = engine::ui::CreateCanvas(scene, "CarLab");
        panel = scene.CreateObject("Configurator")->AddComponent<ConfiguratorHelper>();
        panel->carConfigSo = &catalogues.carConfigSo;
        panel->testSpawner = spawner;
        panel->parent = &canvas;
    }
    ~CarLab() {
        PlayerSave::ResetInstance();
        engine::AudioSystem::Instance().Reset();
    }

    /// Runs until a car of `id` stands on the ground ready to drive.
    bool CarReady(const std::string& id) {
        // Checks the controller as well as the id, since the id alone does not show that there is
        // a car to drive.
        return world.RunUntilBackground([&] { return spawner->CurrentController() && spawner->CurCarId() == id; });
    }
    // Dereferences without a check: valid only while the spawner has a car, and a reference kept
    // across a switch or reset would point at the old one.
    engine::VehicleController& Car() { return *spawner->CurrentController(); }
};

}  // namespace baton::test
