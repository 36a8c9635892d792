#pragma once
/// The values that fill a car statistics bar completely: a bar shows the car's upgraded value
/// divided by the matching maximum here. Units are those of the compared value.
namespace baton {

struct CarSpecsComparisonDataSO {
    static constexpr const char* kFileName = "CarSpecsComparisonData";

    float speedMax = 300;        ///< m/s, compared with CarConfig::MaxSpeedForward()
    float accelerationMax = 1;   ///< curve shape (ratio), compared with CarConfig::ForceCurveShape()
    float powerMax = 20000;      ///< N, compared with CarConfig::MaxDriveForce()
    float handlingMax = 4;       ///< friction coefficient, compared with CarConfig::TireFriction()
    float suspensionMax = 0.3f;  ///< m, compared with CarConfig::SuspensionDistance()

    template <class V>
    void Fields(V& v) {
        v("speedMax", speedMax);
        v("accelerationMax", accelerationMax);
        v("powerMax", powerMax);
        v("handlingMax", handlingMax);
        v("suspensionMax", suspensionMax);
    }
};

}  // namespace baton
