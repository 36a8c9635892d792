#pragma once
/// The gacha prize catalogue: the prizes a spin can draw and the price of a spin per box.
#include <vector>

#include "data/GatchaPrize.h"

namespace baton {

class CarConfigSO;

class GatchaPrizesSO {
public:
    static constexpr const char* kFileName = "GatchaConfig";

    std::vector<GatchaPrize> prizes;
    /// Price of one spin per box (index = box), hard money.
    std::vector<int> spinCosts{200, 400};
    /// The car catalogue, for the rareness of car prizes. Not stored; not owned (set by
    /// whoever loads the catalogues).
    const CarConfigSO* carConfigSo = nullptr;

    template <class V>
    void Fields(V& v) {
        v("prizes", prizes);
        v("spinCosts", spinCosts);
    }
};

}  // namespace baton
