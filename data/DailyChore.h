#pragma once
/// One chore definition of the chore catalogue (DailyChoresSO), designer-set.
#include <string>

#include "data/DailyChoresTypes.h"

namespace baton {

struct DailyChore {
    /// Kind; the catalogue is looked up by kind, first match.
    DailyChoresTypes choreType = DailyChoresTypes::CollectFlags;
    /// Row text; every "[count]" in it is replaced by the progress when shown.
    std::string description;
    int xpPrize = 0;     ///< experience points granted on claim
    int bpPrize = 0;     ///< soft money granted on claim
    int mintsPrize = 0;  ///< mints granted on claim
    int dpPrize = 0;     ///< hard money ("DP") granted on claim
    /// Progress needed, in the kind's unit (flags, metres airborne, drift points, logins...).
    int targetValue = 0;

    template <class V>
    void Fields(V& v) {
        v("choreType", choreType);
        v("description", description);
        v("xpPrize", xpPrize);
        v("bpPrize", bpPrize);
        v("mintsPrize", mintsPrize);
        v("dpPrize", dpPrize);
        v("targetValue", targetValue);
    }
};

}  // namespace baton
