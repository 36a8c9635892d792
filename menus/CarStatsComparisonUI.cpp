/*
 * Normalises five car stats against their maxima and hands each pair of fractions to the bar that
 * draws it. A table row ties a bar to the getter read from both configurations and to its maximum,
 * so a new stat needs one more row.
 */
#include "menus/CarStatsComparisonUI.h"

#include "data/CarConfig.h"
#include "menus/CarStatsFillUI.h"

namespace baton {

void CarStatsComparisonUI::UpdateFills(const CarConfig& cur, const CarConfig* next) {
    // Stands in when no maxima are wired; static, so it is built once.
    static const CarSpecsComparisonDataSO kDefaults;
    const CarSpecsComparisonDataSO& max = statSo ? *statSo : kDefaults;
    struct Bar {
        CarStatsFillUI* fill;
        float (CarConfig::*stat)() const;
        float maximum;
    };
    const Bar bars[] = {{speedFill, &CarConfig::MaxSpeedForward, max.speedMax},
                        {accelerationFill, &CarConfig::ForceCurveShape, max.accelerationMax},
                        {powerFill, &CarConfig::MaxDriveForce, max.powerMax},
                        {handlingFill, &CarConfig::TireFriction, max.handlingMax},
                        {suspensionFill, &CarConfig::SuspensionDistance, max.suspensionMax}};
    for (const Bar& b : bars) {
        if (b.fill == nullptr) continue;
        float curVal = (cur.*b.stat)() / b.maximum;
        // Zero tells the bar that nothing is proposed.
        float newVal = next ? (next->*b.stat)() / b.maximum : 0.0f;
        b.fill->UpdateVals(curVal, newVal);
    }
}

}  // namespace baton
