#pragma once
/// XpDisplay: the player's total experience points in plain decimal.
#include "data/PlayerSave.h"
#include "menus/ValueDisplay.h"

namespace baton {

class XpDisplay : public ValueDisplay {
public:
    XpDisplay() : ValueDisplay({&PlayerSave::EOnUpdateXp, &PlayerSave::TotalXp, NumberFormat::Decimal}) {}
};

}  // namespace baton
