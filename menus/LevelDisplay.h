#pragma once
/// LevelDisplay: the player's level in plain decimal, plus its badge images (icon and
/// background, each optional) from the level sprite catalogue. Follows the XP event, since the
/// level is computed from XP.
#include "menus/ValueDisplay.h"

namespace engine::ui {
class Image;
}

namespace baton {

class PlLvlSpritesConfigSO;

class LevelDisplay : public ValueDisplay {
public:
    LevelDisplay();

    /// Badge icon; optional.
    engine::ui::Image* levelIconImage = nullptr;
    /// Badge background; optional.
    engine::ui::Image* levelBackgroundImage = nullptr;
    /// The level sprite catalogue (scene data); without it the badges are left as they are.
    const PlLvlSpritesConfigSO* plLvlSpritesConfigSO = nullptr;

    /// Writes the number, then sets each present badge image for the current level.
    void Redraw() override;
};

}  // namespace baton
