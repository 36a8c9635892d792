#pragma once
// The car lab's gauge: speed, rpm and gear of the car in one line of text
// ("87 km/h  5230 rpm  gear 3"), enough for a designer tuning a car.
#include <string>

#include "platform/core/Handle.h"
#include "vehicles/gauges/Speedometer.h"

namespace engine::ui {
class Label;
}

namespace baton {

class TextSpeedometer : public Speedometer {
public:
    engine::Handle<engine::ui::Label> label;

    void SetSpeed(float metresPerSecond) override { kmh = metresPerSecond * 3.6f; }
    void SetRpm(float value) override { rpm = value; }
    void SetMaxRpm(float) override {}
    void SetMaxSpeed(float) override {}
    /// The gear comes last in a frame's readings: the line is written then.
    void SetGear(int gear) override;

    /// "87 km/h  5230 rpm  gear 3" ("R" reversing, "N" in neutral).
    static std::string Line(float kmh, float rpm, int gear);

private:
    float kmh = 0.0f;
    float rpm = 0.0f;
};

}  // namespace baton
