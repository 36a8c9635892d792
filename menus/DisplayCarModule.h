#pragma once
// Shows one car built from a saved car in the menu scene: a placeholder shape
// while the model loads, then the model standing on the placeholder, dressed
// from the save. Embedded in a window; holds at most one car at a time.

#include <functional>
#include <memory>
#include <string>

#include "data/CarSave.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "vehicles/assembly/CarResourceHandle.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace baton {

class CarConfigSO;

class DisplayCarModule {
public:
    /// Where the car stands (scene wiring); its renderer is the placeholder shape.
    engine::GameObject* placeholder = nullptr;
    const CarConfigSO* templatesConfigs = nullptr;
    CarSave carSave;
    Blueprint blueprint;
    engine::Handle<engine::GameObject> blueprintInstance;
    std::function<void()> readyCallback;
    /// Raised with every car it creates.
    engine::Event<engine::GameObject*> EOnBlueprintReady;

    /// The car shown, empty when none.
    const std::string& CurId() const { return curId_; }

    /// Releases what is shown, then asks for the model of `save.id`; the car
    /// appears at once when the model is loaded, else when it arrives. A model
    /// arriving for an earlier request (another car was asked for since, or the
    /// display was released) is ignored, so the display never shows a stale car.
    void ShowCar(const CarSave& save, std::function<void()> callback);
    void OnBlueprintLoaded(Blueprint model);
    /// Creates the car 0.4 m above the placeholder as its child, dresses it,
    /// calls the ready callback and raises EOnBlueprintReady.
    void InstantiateBlueprint();
    /// Dresses the shown car from carSave again.
    void ApplyConfig();
    /// Repaints / re-parts the shown car without reloading it.
    void UpdateConfig(const CarSave& newSave);
    /// Hides the placeholder, destroys the car, releases the model of CurId.
    void Release();

private:
    void ShowPlaceholder(bool visible);
    engine::MeshRenderer* PlaceholderRenderer();

    std::string curId_;
    /// Lets late completions tell whether this module still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::MeshRenderer* placeholderRenderer_ = nullptr;
    bool rendererLooked_ = false;
};

}  // namespace baton
