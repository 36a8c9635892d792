/*
 * Formats the soft money as "$ " plus the grouped amount, or the bare prefix without a profile,
 * and exposes its change event.
 */
#include "menus/SoftMoneyDisplay.h"

#include "data/PlayerSave.h"
#include "platform/core/Format.h"

namespace baton {

std::string SoftMoneyDisplay::GetValue() const {
    const PlayerSave* profile = Profile();
    return "$ " + (profile ? engine::format::Grouped(profile->SoftMoney()) : std::string());
}

engine::Event<int>& SoftMoneyDisplay::ProfileEvent(PlayerSave& profile) const { return profile.EOnUpdateSoftMoney; }

}  // namespace baton
