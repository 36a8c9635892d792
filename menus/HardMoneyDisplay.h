#pragma once
/// HardMoneyDisplay: the player's hard money grouped in thousands ("1,500"; empty for 0).
#include "data/PlayerSave.h"
#include "menus/ValueDisplay.h"

namespace baton {

class HardMoneyDisplay : public ValueDisplay {
public:
    HardMoneyDisplay()
        : ValueDisplay({&PlayerSave::EOnUpdateHardMoney, &PlayerSave::HardMoney, NumberFormat::Grouped}) {}
};

}  // namespace baton
