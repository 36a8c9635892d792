#include "menus/LevelDisplay.h"

#include "data/PlLvlSpritesConfigSO.h"
#include "data/PlayerSave.h"
#include "platform/ui/Image.h"

namespace baton {

std::string LevelDisplay::GetValue() const {
    const PlayerSave* profile = Profile();
    return profile ? std::to_string(profile->Level()) : std::string();
}

void LevelDisplay::Redraw() {
    ValueDisplay::Redraw();
    const PlayerSave* profile = Profile();
    if (!profile || !plLvlSpritesConfigSO) return;
    const int level = profile->Level();
    if (levelIconImage) levelIconImage->SetSprite(plLvlSpritesConfigSO->GetIcon(level));
    if (levelBackgroundImage) levelBackgroundImage->SetSprite(plLvlSpritesConfigSO->GetBg(level));
}

engine::Event<int>& LevelDisplay::ProfileEvent(PlayerSave& profile) const { return profile.EOnUpdateXp; }

}  // namespace baton
