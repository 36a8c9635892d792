#pragma once
/// One prize of the gacha wheel.
#include <string>

#include "data/Sprite.h"

namespace baton {

struct GatchaPrize {
    enum class PrizeType : int { Car = 0, Money = 1, Dp = 2, X2Boost = 3 };

    /// Car id, for Car prizes.
    std::string carID;
    PrizeType prizeType = PrizeType::Car;
    /// Soft money (Money), hard money (Dp); unused for Car and X2Boost.
    int amount = 0;
    /// Relative weight of the prize in a draw.
    float dropChance = 1;
    SpriteId iconSprite;

    template <class V>
    void Fields(V& v) {
        v("carID", carID);
        v("prizeType", prizeType);
        v("amount", amount);
        v("dropChance", dropChance);
        v("iconSprite", iconSprite);
    }
};

}  // namespace baton
