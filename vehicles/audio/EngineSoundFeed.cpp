/*
 * Translates the state of the simulated car into inputs for its sound generator. Start finds the
 * car and sets the generators' limits, then LateUpdate sends fresh inputs through Feed and watches
 * for a gear change. Shift runs across frames and shares the shifting mark and the pedal state
 * with Feed, which is how a gear change overrides the throttle.
 */
#include "vehicles/audio/EngineSoundFeed.h"

#include <algorithm>

#include "platform/audio/EngineSoundGenerator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"

namespace baton {

// Both limits are exclusive: 1099 kg gives 4, 1100 kg gives 6 and 1600 kg gives 8.
int EngineSoundFeed::CylindersFor(float massKg) {
    if (massKg < 1100.0f) return 4;
    return massKg < 1600.0f ? 6 : 8;
}

engine::EngineSoundGenerator* EngineSoundFeed::Generator() const {
    return generators.size() == 1 ? generators.front().Get() : nullptr;
}

void EngineSoundFeed::Start() {
    car = GetGameObject().GetComponentInParent<engine::VehicleController>();
    if (!car) return;
    generators.clear();
    for (auto* g : car->GetGameObject().GetComponentsInChildren<engine::EngineSoundGenerator>(true)) {
        generators.emplace_back(g);
        g->SetLimits({car->MaxRpm(), car->MaxSpeed()});
        const engine::Rigidbody* body = car->CachedRigidbody();
        if (body) g->SetCylinders(CylindersFor(body->Mass()));
    }
    rememberedGear = car->CurGear();
}

void EngineSoundFeed::LateUpdate() {
    if (!car) return;
    if (firstFrame) {
        firstFrame = false;
        return;
    }
    engine::EngineSoundGenerator* generator = Generator();
    // This return also skips the gear check, so a gear changed meanwhile is noticed once the
    // generator is enabled again.
    if (generator == nullptr || !generator->IsActiveAndEnabled()) return;
    Feed(*generator);
    const int gear = car->CurGear();
    // While a shift runs, a further gear change starts no second routine.
    if (gear == rememberedGear || shifting) return;
    if (!releaseGasAtShift) {
        rememberedGear = gear;
        return;
    }
    StartRoutine(Shift());
}

void EngineSoundFeed::Feed(engine::EngineSoundGenerator& generator) {
    const engine::VehicleController& c = *car;
    const engine::VehicleAudio* model = c.Audio();
    const int gear = c.CurGear();
    const float throttle = c.ThrottleInput();
    // During a shift a positive throttle leaves the pedal released as Shift set it; the two tests
    // below still apply.
    if (!shifting) gasPedalPressed = throttle > 0.0f;
    if (throttle < 0.0f) gasPedalPressed = true;
    if (throttle == 0.0f) gasPedalPressed = false;
    float slip = 0.0f;
    for (const engine::VehicleWheel& w : c.Wheels()) {
        if (w.collider) slip = std::max(slip, w.collider->CombinedSlip());
    }
    engine::EngineSoundInputs in;
    // Without a sound model nothing is subtracted and the plain rpm is sent.
    in.rpm = c.CurRpm() - (model ? model->ThrottleRpm() : 0.0f);
    // Rolling back at -3 m/s in gear -1 is sent as 6, a positive speed.
    in.speed = c.Speed() * (gear == -1 ? -2.0f : 1.0f);
    in.reversing = gear == -1;
    in.gasPedalPressed = gasPedalPressed;
    in.shifting = shifting;
    in.tyreSlip = slip;
    generator.SetInputs(in);
}

engine::Routine EngineSoundFeed::Shift() {
    shifting = true;
    gasPedalPressed = false;
    // LateUpdate has already fed this frame with the mark off, so the inputs are sent again with
    // the pedal released.
    if (engine::EngineSoundGenerator* g = Generator()) Feed(*g);
    co_await engine::WaitSeconds(shiftTime);
    shifting = false;
    // The gear is read after the wait: going from 2 to 3 and on to 4 within shiftTime counts as
    // one shift.
    if (car) rememberedGear = car->CurGear();
}

}  // namespace baton
