#pragma once
/// XpDisplay: the player's total experience points in plain decimal.
#include "menus/ValueDisplay.h"

namespace baton {

class XpDisplay : public ValueDisplay {
public:
    std::string GetValue() const override;

protected:
    engine::Event<int>& ProfileEvent(PlayerSave& profile) const override;
};

}  // namespace baton
