#pragma once
/// SoftMoneyDisplay: the player's soft money as "$ " and the amount grouped in thousands
/// ("$ 1,234,567"; "$ " alone for 0).
#include "data/PlayerSave.h"
#include "menus/ValueDisplay.h"

namespace baton {

class SoftMoneyDisplay : public ValueDisplay {
public:
    SoftMoneyDisplay()
        : ValueDisplay({&PlayerSave::EOnUpdateSoftMoney, &PlayerSave::SoftMoney, NumberFormat::Grouped, "$ "}) {}
};

}  // namespace baton
