/*
 * Connects button clicks to the car, the session's exit and the window manager. Each click looks
 * up its receiver at that moment, so a car set or lost after Start needs no new wiring.
 */
#include "race/StandardGameInput.h"

#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "vehicles/track/IExit.h"
#include "vehicles/track/IRaceCar.h"

namespace baton {

IRaceCar* StandardGameInput::Target() const { return target_ && targetLife_ ? target_ : nullptr; }

void StandardGameInput::SetTarget(IRaceCar* car) {
    target_ = car;
    // The handle tells Target whether the car still exists, which the plain pointer cannot. Null,
    // or a car that is not a component, leaves it empty, and Target then returns null.
    targetLife_ = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(car));
}

void StandardGameInput::Start() {
    Bind(resetButton, &StandardGameInput::Reset);
    Bind(switchCameraCodeButton, &StandardGameInput::SwitchCamera);
    Bind(quitButton, &StandardGameInput::Quit);
    Bind(settingsButton, &StandardGameInput::OpenSettings);
}

// The click handlers capture this object, so they must not outlast it.
void StandardGameInput::OnDestroy() { clicks_.clear(); }

void StandardGameInput::Bind(const engine::Handle<engine::ui::Button>& button, void (StandardGameInput::*action)()) {
    if (engine::ui::Button* b = button.Get())
        clicks_.push_back(b->OnClick.Subscribe([this, action] { (this->*action)(); }));
}

void StandardGameInput::Reset() {
    if (IRaceCar* car = Target()) car->ResetToCheckpoint();
}

void StandardGameInput::SwitchCamera() {
    if (IRaceCar* car = Target()) car->SwitchCameraMode();
}

void StandardGameInput::Quit() {
    if (exitInterface) exitInterface->Exit();
}

void StandardGameInput::OpenSettings() {
    if (WindowManager* manager = windowManager.Get()) manager->Open(WindowID::Settings, true);
}

}  // namespace baton
