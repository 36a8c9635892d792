/*
 * Shows the on-screen controls whose key matches the profile's control type and hands the pedals
 * of the active one to the base class. Init applies the saved type first and then follows its
 * change event; the subscription's callback captures this, so OnDestroy drops it.
 */
#include "vehicles/input/VehicleTouchInput.h"

#include <algorithm>

#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "vehicles/assembly/CarVehicle.h"
#include "vehicles/input/ControlUIBase.h"

namespace baton {

void VehicleTouchInput::Init() {
    if (auto save = PlayerSave::Instance()) UpdateControlType(save->ControlType());
    controlTypeChanged_ = PlayerSave::EOnSetControlType.Subscribe([this](ControlType t) { UpdateControlType(t); });
}

void VehicleTouchInput::UpdateControlType(ControlType type) {
    for (auto& [key, control] : controls) {
        ControlUIBase* c = control.Get();
        if (!c) continue;
        c->SetShown(key == type);
        if (key == type) activeControl_ = c;
    }
}

void VehicleTouchInput::OnEnable() {
    if (!Target()) SetTarget(CarVehicle::VehicleOf(GetGameObject()));
}

void VehicleTouchInput::OnDestroy() { controlTypeChanged_.Reset(); }

std::optional<Pedals> VehicleTouchInput::ReadPedals() const {
    const ControlUIBase* c = activeControl_.Get();
    if (!c) return std::nullopt;
    // Steering keeps its sign while the other three are cut to 0..1, so a vertical axis of -0.4 is
    // passed on as 0.
    return Pedals{std::clamp(c->GetHorizontalAxis(), -1.0f, 1.0f), std::clamp(c->GetVerticalAxis(), 0.0f, 1.0f),
                  std::clamp(c->GetBrakeAxis(), 0.0f, 1.0f), std::clamp(c->GetHandbrake(), 0.0f, 1.0f)};
}

DrivingInputBase* PickDrivingInput(VehicleTouchInput* touch, bool& touchInitialised, DrivingInputBase* standard,
                                   bool useStandard) {
    if (touch && !touchInitialised) {
        touch->Init();
        touchInitialised = true;
    }
    // Asking for the standard input when there is none still yields the touch input; the result is
    // null only when both are null.
    if (useStandard && standard) return standard;
    if (touch) return touch;
    return standard;
}

}  // namespace baton
