#pragma once
/// The race HUD's button bar: reset to the last checkpoint, switch camera, quit
/// (through the session's IExit) and settings (opens the Settings window with
/// history). Wired when the component starts; buttons that are not set are skipped.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Button;
}

namespace baton {

class IExit;
class IRaceCar;
class WindowManager;

class StandardGameInput : public engine::Component {
public:
    engine::Handle<engine::ui::Button> resetButton;
    engine::Handle<engine::ui::Button> quitButton;
    engine::Handle<engine::ui::Button> settingsButton;
    engine::Handle<engine::ui::Button> switchCameraCodeButton;
    engine::Handle<WindowManager> windowManager;
    /// Set in code by the session that owns the HUD (not owned).
    IExit* exitInterface = nullptr;

    /// The local player's car (set by the race session; not owned).
    IRaceCar* Target() const;
    void SetTarget(IRaceCar* car);

    void Start() override;
    void OnDestroy() override;

private:
    void Bind(const engine::Handle<engine::ui::Button>& button, void (StandardGameInput::*action)());
    void Reset();
    void SwitchCamera();
    void Quit();
    void OpenSettings();

    IRaceCar* target_ = nullptr;
    engine::Handle<engine::Component> targetLife_;
    std::vector<engine::Subscription> clicks_;
};

}  // namespace baton
