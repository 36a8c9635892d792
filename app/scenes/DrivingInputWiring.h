#pragma once
/// The driving input a race or stunt session binds to its car: the scripted driver of a test or
/// bot run when there is one, otherwise the keyboard on a desktop and the on-screen controls
/// (which the session owns) on a phone.
#include "platform/core/GameObject.h"
#include "platform/input/DeviceInput.h"
#include "vehicles/input/DrivingInputBase.h"
#include "vehicles/input/KeyboardCarInput.h"

namespace baton {

template <class Session>
void WireDrivingInput(Session& session, engine::GameObject& services, DrivingInputBase* scripted) {
    if (scripted) {
        session.standardInput = scripted;
        session.useStandardInput = true;
        return;
    }
    KeyboardCarInput::DefineDefaultAxes();
    session.standardInput = services.AddComponent<KeyboardCarInput>();
    session.useStandardInput = !engine::DeviceInput::IsMobile();
}

}  // namespace baton
