/*
 * Forwards the IVehicle calls to the VehicleController on the same object. Getters and setters go
 * through Read or Write, which ask Controller for the cached controller on each call. VehicleOf is
 * the way in from any object of a car and creates this component on demand.
 */
#include "vehicles/assembly/CarVehicle.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace baton {

// Works from the root, so a child collider resolves to the whole car. An existing IVehicle is
// looked for first, so a second call returns the view that the first one added instead of adding
// another. Null when the root has neither a vehicle nor a controller.
IVehicle* CarVehicle::VehicleOf(engine::GameObject& object) {
    engine::GameObject& root = object.GetTransform().Root().GetGameObject();
    if (auto* vehicle = root.GetComponent<IVehicle>()) return vehicle;
    if (!root.GetComponent<engine::VehicleController>()) return nullptr;
    return root.AddComponent<CarVehicle>();
}

// Asked several times a step for every car: looked up once, and again only after the controller
// it found has gone (or while there is none).
engine::VehicleController* CarVehicle::Controller() const {
    if (engine::VehicleController* c = controller.Get()) return c;
    // The field is mutable so that const getters can refresh it. A failed lookup stores null, and
    // the next call searches again.
    controller = GetComponent<engine::VehicleController>();
    return controller.Get();
}

namespace {

// Reads from the car's controller, or gives `fallback` when the car has none.
template <class R, class F>
R Read(const CarVehicle& car, R fallback, F read) {
    engine::VehicleController* c = car.Controller();
    return c ? read(*c) : fallback;
}

// Runs `write` at most once, before returning. Without a controller the value is dropped, not kept
// for one that appears later.
template <class F>
void Write(const CarVehicle& car, F write) {
    if (engine::VehicleController* c = car.Controller()) write(*c);
}

}  // namespace

float CarVehicle::SteerInput() const {
    return Read(*this, 0.0f, [](auto& c) { return c.SteerInput(); });
}
void CarVehicle::SetSteerInput(float v) {
    Write(*this, [v](auto& c) { c.SetSteerInput(v); });
}
float CarVehicle::ThrottleInput() const {
    return Read(*this, 0.0f, [](auto& c) { return c.ThrottleInput(); });
}
void CarVehicle::SetThrottleInput(float v) {
    Write(*this, [v](auto& c) { c.SetThrottleInput(v); });
}
float CarVehicle::BrakeInput() const {
    return Read(*this, 0.0f, [](auto& c) { return c.BrakeInput(); });
}
void CarVehicle::SetBrakeInput(float v) {
    Write(*this, [v](auto& c) { c.SetBrakeInput(v); });
}
float CarVehicle::HandbrakeInput() const {
    return Read(*this, 0.0f, [](auto& c) { return c.HandbrakeInput(); });
}
void CarVehicle::SetHandbrakeInput(float v) {
    Write(*this, [v](auto& c) { c.SetHandbrakeInput(v); });
}
// A car without a controller reports false here, even right after SetDeactivated(true).
bool CarVehicle::Deactivated() const {
    return Read(*this, false, [](auto& c) { return c.Deactivated(); });
}
void CarVehicle::SetDeactivated(bool v) {
    Write(*this, [v](auto& c) { c.SetDeactivated(v); });
}
// Zero from this and the gauges below can mean standstill or no controller; Controller() tells the
// two apart.
float CarVehicle::Speed() const {
    return Read(*this, 0.0f, [](auto& c) { return c.Speed(); });
}
float CarVehicle::MaxSpeed() const {
    return Read(*this, 0.0f, [](auto& c) { return c.MaxSpeed(); });
}
float CarVehicle::MaxRpm() const {
    return Read(*this, 0.0f, [](auto& c) { return c.MaxRpm(); });
}
float CarVehicle::CurRpm() const {
    return Read(*this, 0.0f, [](auto& c) { return c.CurRpm(); });
}
int CarVehicle::CurGear() const {
    return Read(*this, 0, [](auto& c) { return c.CurGear(); });
}

engine::Rigidbody* CarVehicle::CachedRigidbody() const {
    // The cast makes R a Rigidbody pointer. A bare nullptr would deduce std::nullptr_t, to which
    // the controller's result cannot convert.
    return Read(*this, static_cast<engine::Rigidbody*>(nullptr), [](auto& c) { return c.CachedRigidbody(); });
}

}  // namespace baton
