#pragma once
// The analog gauge: a speed needle over a dial face chosen by the car's top
// speed, a tachometer needle, three-digit speed digits, the unit label and a
// gear sprite. Display units are km/h, or mph when the profile's mphSpeed is set.

#include <array>
#include <functional>
#include <string>

#include "data/SerializableDictionary.h"
#include "platform/core/Handle.h"
#include "vehicles/gauges/Speedometer.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace baton {

class SpeedometerAnalog : public Speedometer {
public:
    float maxSpeed = 280.0f;               ///< full scale of the speed needle, display units
    float minArrowAngle = 0.0f;            ///< degrees, both needles at zero
    float maxArrowAngle = 0.0f;            ///< degrees, speed needle at full scale
    float maxTachometerArrowAngle = 0.0f;  ///< degrees, rpm needle at full scale
    engine::Handle<engine::GameObject> arrow, tachometerArrow;
    /// Dial faces (sprite names) keyed by their top speed in display units, in stored order.
    SerializableDictionary<int, std::string> scales;
    engine::Handle<engine::ui::Image> scaleImage;
    engine::Handle<engine::ui::Label> speedTxt, speedModeTxt;
    engine::Handle<engine::ui::Image> gearImage;
    /// [0] forward gear, [1] neutral, [2] reverse.
    std::array<std::string, 3> gearSprites;
    /// Maps the rpm fraction to the needle fraction (identity by default).
    std::function<float(float)> tachometerMtlCurve = [](float x) { return x; };
    /// Full scale of the tachometer; 0 until SetMaxRpm (the needle then rests at zero).
    float maxRpm = 0.0f;
    float speedCurrentPortion = 0.0f;  ///< current speed needle fraction
    float rpmCurrentPortion = 0.0f;    ///< current rpm needle fraction

    void Start() override;

    void SetSpeed(float metresPerSecond) override;
    void SetRpm(float rpm) override;
    void SetMaxRpm(float rpm) override { maxRpm = rpm; }
    void SetMaxSpeed(float metresPerSecond) override;
    void SetGear(int gear) override;

    /// |m/s| in display units.
    static float DisplaySpeed(float metresPerSecond);

private:
    engine::Routine WriteUnitLabel();
    static void SetAngle(engine::GameObject* needle, float degrees);
};

}  // namespace baton
