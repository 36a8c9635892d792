#pragma once
/// HardMoneyDisplay: the player's hard money grouped in thousands ("1,500"; empty for 0).
#include "menus/ValueDisplay.h"

namespace baton {

class HardMoneyDisplay : public ValueDisplay {
public:
    std::string GetValue() const override;

protected:
    engine::Event<int>& ProfileEvent(PlayerSave& profile) const override;
};

}  // namespace baton
