#pragma once
/// SoftMoneyDisplay: the player's soft money as "$ " and the amount grouped in thousands
/// ("$ 1,234,567"; "$ " alone for 0).
#include "menus/ValueDisplay.h"

namespace baton {

class SoftMoneyDisplay : public ValueDisplay {
public:
    std::string GetValue() const override;

protected:
    engine::Event<int>& ProfileEvent(PlayerSave& profile) const override;
};

}  // namespace baton
