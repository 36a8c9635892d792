#pragma once
/// DailyPrizeCount: one prize counter of a chore row (XP, soft money, mints or DP): the amount
/// and an icon that is bright while the prize can be claimed. A prize of 0 hides the counter.
#include "data/Sprite.h"
#include "platform/core/Component.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace baton {

class DailyPrizeCount : public engine::Component {
public:
    engine::ui::Image* icon = nullptr;
    /// Icon while the prize can be claimed.
    SpriteId activeSprite;
    /// Icon otherwise.
    SpriteId disabledSprite;
    engine::ui::Label* countText = nullptr;

    /// Hides the counter for a count of 0; otherwise shows it with the count in plain decimal
    /// and the active or disabled icon.
    void Init(bool isActive, int count);
};

}  // namespace baton
