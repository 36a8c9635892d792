/*
 * Prints the profile's xp as a plain decimal, or an empty text when no profile is loaded.
 */
#include "menus/XpDisplay.h"

#include "data/PlayerSave.h"

namespace baton {

std::string XpDisplay::GetValue() const {
    const PlayerSave* profile = Profile();
    return profile ? std::to_string(profile->xp) : std::string();
}

engine::Event<int>& XpDisplay::ProfileEvent(PlayerSave& profile) const { return profile.EOnUpdateXp; }

}  // namespace baton
