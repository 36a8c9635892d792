#pragma once
/// A prize of the mints battle, also what an in-app product grants: money, a car or the x2 boost.
/// Designer data (content/catalogues/MintsBattlePrizes.json, IAPPrizes.json).
#include <string>

namespace baton {

class MintsBattleButton;

struct MintBattlePrize {
    enum class PrizeType { Currency = 0, Car = 1, X2Boost = 2 };

    PrizeType prizeType = PrizeType::Currency;
    /// Car given by a Car prize.
    std::string prizeCarId;
    /// Hard money given by a Currency prize.
    int dpPrize = 0;
    /// Soft money given by a Currency prize.
    int bpPrize = 0;
    /// Price in mints (mints battle only).
    int cost = 10;
    /// The prize's button in the mints battle window; set by the scene, not stored.
    MintsBattleButton* button = nullptr;
    /// Name of the prize in the confirmation text.
    std::string description;

    template <class V>
    void Fields(V& v) {
        v("prizeType", prizeType);
        v("prizeCarId", prizeCarId);
        v("dpPrize", dpPrize);
        v("bpPrize", bpPrize);
        v("cost", cost);
        v("description", description);
    }

    /// Why the record cannot be granted (a type out of range, a car prize without a car,
    /// negative amounts or cost), or empty when it is valid.
    std::string Problem() const;
};

}  // namespace baton
