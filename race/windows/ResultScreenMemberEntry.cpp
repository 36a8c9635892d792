/*
 * Fills one result row from a player's game data, skipping widgets that were not set.
 */
#include "race/windows/ResultScreenMemberEntry.h"

#include <string>

#include "data/PlLvlSpritesConfigSO.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "race/session/PlayerGameData.h"

namespace baton {

void ResultScreenMemberEntry::Init(const PlayerGameData& gameData, int place) {
    if (nameTxt) nameTxt->SetText(gameData.name);
    if (placeTxt) placeTxt->SetText(std::to_string(place + 1));
    if (levelTxt) levelTxt->SetText(std::to_string(gameData.level));
    // The texts are written before this check, so a row without badge sprites still shows name,
    // place and level number.
    if (!lvlSpritesConfigSo) return;
    if (levelBgImage) levelBgImage->SetSprite(lvlSpritesConfigSo->GetBg(gameData.level));
    if (levelIconImage) levelIconImage->SetSprite(lvlSpritesConfigSo->GetIcon(gameData.level));
}

}  // namespace baton
