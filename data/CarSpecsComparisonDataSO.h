#pragma once
/// The values that fill a car statistics bar completely: a bar shows the car's upgraded value
/// divided by the matching maximum here.
namespace baton {

struct CarSpecsComparisonDataSO {
    static constexpr const char* kFileName = "CarSpecsComparisonData";

    float speedMax = 300;         ///< compared with CarConfig::MaxSpeedForward()
    float accelerationMax = 1;    ///< compared with CarConfig::ForceCurveShape()
    float powerMax = 20000;       ///< compared with CarConfig::MaxDriveForce(), N
    float handlingMax = 4;        ///< compared with CarConfig::TireFriction()
    float suspensionMax = 0.3f;   ///< compared with CarConfig::SuspensionDistance(), m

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
