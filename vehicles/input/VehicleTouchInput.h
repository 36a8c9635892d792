#pragma once
/// The touch driving input: reads the active on-screen control every physics step
/// and drives its target through the shared forward/reverse rule (DriveInputRule.h).
/// Not interactable, it holds the target's four inputs at zero. Init() shows the
/// control of the profile's control type and follows later changes of it.
///
/// The controls are designer-filled pairs of control type and on-screen control
/// (not owned). Enabled without a target, the input takes the vehicle on its own object.
#include <utility>
#include <vector>

#include "data/ControlType.h"
#include "platform/core/Subscription.h"
#include "vehicles/input/DrivingInputBase.h"

namespace baton {

class ControlUIBase;

class VehicleTouchInput : public DrivingInputBase {
public:
    std::vector<std::pair<ControlType, engine::Handle<ControlUIBase>>> controls;

    void Init();
    void UpdateControlType(ControlType type);
    ControlUIBase* ActiveControl() const { return activeControl_.Get(); }

    void OnEnable() override;
    void OnDestroy() override;

protected:
    std::optional<Pedals> ReadPedals() const override;

private:
    engine::Handle<ControlUIBase> activeControl_;
    engine::Subscription controlTypeChanged_;
};

/// The input a session binds to its car: `standard` (the keyboard, a scripted driver) when
/// `useStandard` asks for it and it exists, else `touch`, else `standard`. The first call with a
/// touch input runs its Init (`touchInitialised` remembers it), so its controls show either way.
DrivingInputBase* PickDrivingInput(VehicleTouchInput* touch, bool& touchInitialised, DrivingInputBase* standard,
                                   bool useStandard);

}  // namespace baton
