/*
 * Shows the player's level as a number and a badge. The base class writes the number first, then
 * both badge images are chosen from one reading of the level, so they match each other.
 */
#include "menus/LevelDisplay.h"

#include "data/PlLvlSpritesConfigSO.h"
#include "data/PlayerSave.h"
#include "platform/ui/Image.h"

namespace baton {

LevelDisplay::LevelDisplay() : ValueDisplay({&PlayerSave::EOnUpdateXp, &PlayerSave::Level, NumberFormat::Decimal}) {}

void LevelDisplay::Redraw() {
    ValueDisplay::Redraw();
    const PlayerSave* profile = Profile();
    if (!profile || !plLvlSpritesConfigSO) return;
    const int level = profile->Level();
    if (levelIconImage) levelIconImage->SetSprite(plLvlSpritesConfigSO->GetIcon(level));
    if (levelBackgroundImage) levelBackgroundImage->SetSprite(plLvlSpritesConfigSO->GetBg(level));
}

}  // namespace baton
