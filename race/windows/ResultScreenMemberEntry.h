#pragma once
/// One row of the race results: a player's place, name and level badge. Sits on the row's
/// object; the labels and images are children of it, set by whoever builds the row.
#include "platform/core/Component.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace baton {

class PlLvlSpritesConfigSO;
struct PlayerGameData;

class ResultScreenMemberEntry : public engine::Component {
public:
    engine::ui::Label* nameTxt = nullptr;
    engine::ui::Label* placeTxt = nullptr;
    engine::ui::Label* levelTxt = nullptr;
    engine::ui::Image* levelIconImage = nullptr;
    engine::ui::Image* levelBgImage = nullptr;
    /// Level badges (not owned); without it the badge images stay as they are.
    const PlLvlSpritesConfigSO* lvlSpritesConfigSo = nullptr;

    /// Shows `gameData` at index `place` of the order (the row shows place + 1).
    void Init(const PlayerGameData& gameData, int place);
};

}  // namespace baton
