/*
 * Turns the profile's hard money into grouped text, empty without a profile, and names the event
 * that announces its changes.
 */
#include "menus/HardMoneyDisplay.h"

#include "data/PlayerSave.h"
#include "platform/core/Format.h"

namespace baton {

std::string HardMoneyDisplay::GetValue() const {
    const PlayerSave* profile = Profile();
    return profile ? engine::format::Grouped(profile->HardMoney()) : std::string();
}

engine::Event<int>& HardMoneyDisplay::ProfileEvent(PlayerSave& profile) const { return profile.EOnUpdateHardMoney; }

}  // namespace baton
