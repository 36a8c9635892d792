/*
 * Lets a car run by the platform's VehicleController be used through IVehicle. VehicleOf finds or
 * creates the adapter on the root object; the other methods forward to the controller, which holds
 * the values. The controller is looked up afresh on each call, and where it is missing getters
 * answer zero, null or false and setters do nothing.
 */
#include "vehicles/CarVehicle.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace baton {

IVehicle* CarVehicle::VehicleOf(engine::GameObject& object) {
    engine::GameObject& root = object.GetTransform().Root().GetGameObject();
    // An IVehicle already on the root wins, be it a PlaneController or the CarVehicle an earlier
    // call added, so repeated calls do not stack adapters.
    if (auto* vehicle = root.GetComponent<IVehicle>()) return vehicle;
    if (!root.GetComponent<engine::VehicleController>()) return nullptr;
    return root.AddComponent<CarVehicle>();
}

engine::VehicleController* CarVehicle::Controller() const { return GetComponent<engine::VehicleController>(); }

// The name is also pasted after Set: SteerInput yields SteerInput() and SetSteerInput(float), and
// the controller must offer both under those names.
#define BATON_CAR_INPUT(Name)                                             \
    float CarVehicle::Name() const {                                      \
        auto* c = Controller();                                           \
        return c ? c->Name() : 0.0f;                                      \
    }                                                                     \
    void CarVehicle::Set##Name(float value) {                             \
        if (auto* c = Controller()) c->Set##Name(value);                  \
    }
BATON_CAR_INPUT(SteerInput)
BATON_CAR_INPUT(ThrottleInput)
BATON_CAR_INPUT(BrakeInput)
BATON_CAR_INPUT(HandbrakeInput)
#undef BATON_CAR_INPUT

engine::Rigidbody* CarVehicle::CachedRigidbody() const {
    auto* c = Controller();
    return c ? c->CachedRigidbody() : nullptr;
}

bool CarVehicle::Deactivated() const {
    auto* c = Controller();
    return c && c->Deactivated();
}

void CarVehicle::SetDeactivated(bool value) {
    if (auto* c = Controller()) c->SetDeactivated(value);
}

float CarVehicle::Speed() const {
    auto* c = Controller();
    return c ? c->Speed() : 0.0f;
}

float CarVehicle::MaxSpeed() const {
    auto* c = Controller();
    return c ? c->MaxSpeed() : 0.0f;
}

float CarVehicle::MaxRpm() const {
    auto* c = Controller();
    return c ? c->MaxRpm() : 0.0f;
}

float CarVehicle::CurRpm() const {
    auto* c = Controller();
    return c ? c->CurRpm() : 0.0f;
}

int CarVehicle::CurGear() const {
    auto* c = Controller();
    return c ? c->CurGear() : 0;
}

}  // namespace baton
