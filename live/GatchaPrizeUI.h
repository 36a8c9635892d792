#pragma once
/// GatchaPrizeUI: one prize card of the gacha wheel (a panel of the scroll-snap list): the
/// prize's picture and, for money and DP, the amount in white. A car prize shows the car's gacha
/// icon; a car without an icon record is logged and shows no picture.
///
/// Sits beside the card's widget; the picture and the label belong to the scene.
#include "data/GatchaPrize.h"
#include "platform/core/Component.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace baton {

class CarIconsSO;

class GatchaPrizeUI : public engine::Component {
public:
    const CarIconsSO* iconsSo = nullptr;
    engine::ui::Image* prizeIcon = nullptr;
    engine::ui::Label* infoText = nullptr;

    const GatchaPrize& Prize() const { return prize_; }
    void Init(const GatchaPrize& prize);

private:
    GatchaPrize prize_;
};

/// The picture of `prize`: the gacha icon of its car (empty, logged, when the car has no icon
/// record), else the prize's own icon.
SpriteId PrizePicture(const GatchaPrize& prize, const CarIconsSO* icons);

}  // namespace baton
