#pragma once
/// StuntController: the session of a stunt scene (one per scene). It spawns the player's selected
/// car at its own pose (raised 0.4 m), binds the input (the keyboard on a desktop, the on-screen
/// controls elsewhere), the follow camera and the speedometer to it, takes the controls away when
/// the run-up's end trigger fires, destroys and respawns the car for every further attempt, and
/// leaves the scene for "MainMenu".
///
/// Scene start (Start, one frame): load the profile, Spawn(), Init the window managers, Init
/// every resettable in list order, stuntPointsController->Init(ResetCar), make the quit button
/// leave through Exit(), start the race music when a music controller exists.
///
/// How an event uses it:
/// - Instance()->Car() is the car in play (null while none is spawned); CarObject() its root,
///   where an event may fit components for one attempt (they go with the car on the next reset).
/// - The run-up's end trigger (a CollisionTrigger) is wired to OnDisableInputTrigger() by the
///   scene; it calls the event's CalculateScores() once per attempt: the trigger fires for every
///   collider of the car that enters it, and only the first of those takes the controls away.
/// - The event's reset callback is ResetCar(); an event never destroys the car itself.
/// - A car whose root drops below `fallHeight` is reported once to the event's OnCarFell().
///
/// Scene references are set by the scene builder and belong to the scene; all are optional
/// except carConfigSO and stuntPointsController.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicles/assembly/CarResourceHandle.h"
#include "vehicles/track/IExit.h"

namespace engine {
class VehicleCamera;
class VehicleController;
}  // namespace engine

namespace baton {

class CameraSetDistanceCtrl;
class CarConfigSO;
class CarResourceManager;
class DrivingInputBase;
class ExitController;
class Resettable;
class Speedometer;
class StandardGameInput;
class StuntPointsController;
class VehicleTouchInput;
class WindowManager;

class StuntController : public engine::Component, public IExit {
public:
    /// The session of the running stunt scene, or nullptr.
    static StuntController* Instance() { return instance; }

    StuntController();
    ~StuntController() override;

    // ---- scene references ------------------------------------------------------------
    engine::Handle<engine::VehicleCamera> cameraController;
    engine::Handle<VehicleTouchInput> touchInput;
    /// The desktop input (the keyboard, or a scripted driver in tests).
    engine::Handle<DrivingInputBase> standardInput;
    /// Drive with standardInput rather than the on-screen controls (desktop builds).
    bool useStandardInput = false;
    /// The car catalogue (not owned; must outlive the scene).
    const CarConfigSO* carConfigSO = nullptr;
    std::vector<engine::Handle<Resettable>> resettables;
    std::vector<engine::Handle<WindowManager>> windowManagers;
    engine::Handle<StandardGameInput> standardGameInput;
    engine::Handle<CameraSetDistanceCtrl> cameraSetDistanceCtrl;
    engine::Handle<StuntPointsController> stuntPointsController;
    engine::Handle<Speedometer> speedometer;
    /// The scene's car model loader; CarResourceManager::Instance() when empty.
    engine::Handle<CarResourceManager> carResources;
    /// Loads the menu scene on Exit().
    engine::Handle<ExitController> exitController;
    /// World height (metres) below which the car counts as fallen off the scene.
    float fallHeight = -30.0f;
    /// Physics layer the car's objects are put on (what the run-up's end trigger looks for).
    int carLayer = 3;

    // ---- state ---------------------------------------------------------------------
    engine::VehicleController* Car() const { return car.Get(); }
    engine::GameObject* CarObject() const { return carObject.Get(); }
    DrivingInputBase* InputController() const { return inputController.Get(); }
    bool InactiveMode() const { return inactiveMode; }
    /// The car model of the profile's selected car.
    const std::string& CarId() const { return carId; }

    // ---- operations ----------------------------------------------------------------
    /// Loads the selected car's model and creates the car once it is there.
    void Spawn();
    /// The run-up is over: the controls go, the camera pulls back, the event scores.
    void OnDisableInputTrigger();
    /// Destroys the car (with whatever the event fitted to it), resets the resettables, spawns.
    void ResetCar();
    /// Loads "MainMenu".
    void Exit() override;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnBlueprintReady(const Blueprint& model);
    void DressCar(engine::GameObject& root);
    void BindCar(engine::GameObject& root);
    DrivingInputBase* PickInput();
    void FollowCar(engine::GameObject& root);
    void DestroyCar();
    CarResourceManager* Resources() const;

    static inline StuntController* instance = nullptr;

    engine::Handle<engine::GameObject> carObject;
    engine::Handle<engine::VehicleController> car;
    engine::Handle<DrivingInputBase> inputController;
    std::string carId;
    int spawnRequest = 0;
    bool inactiveMode = false;
    bool controlsTaken = false;
    bool fellReported = false;
    bool touchInputInitialised = false;
};

}  // namespace baton
