#pragma once
// The five-bar chart comparing a car's stats with a proposed change.

#include "data/CarSpecsComparisonDataSO.h"
#include "platform/core/Component.h"

namespace baton {

class CarConfig;
class CarStatsFillUI;

class CarStatsComparisonUI : public engine::Component {
public:
    const CarSpecsComparisonDataSO* statSo = nullptr;  ///< the maxima (not owned)
    CarStatsFillUI* speedFill = nullptr;
    CarStatsFillUI* accelerationFill = nullptr;
    CarStatsFillUI* powerFill = nullptr;
    CarStatsFillUI* handlingFill = nullptr;
    CarStatsFillUI* suspensionFill = nullptr;

    /// Each bar gets stat / maximum for `curCfg` and for `nextCfg` (0 without one).
    void UpdateFills(const CarConfig& curCfg, const CarConfig* nextCfg);
};

}  // namespace baton
