/*
 * Fills one wheel card from a prize record: the prize type picks the picture, the text and the
 * text colour. PrizePicture is a free function, so it can serve code that has no card.
 */
#include "live/GatchaPrizeUI.h"

#include <string>

#include "data/CarIconsSO.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

SpriteId PrizePicture(const GatchaPrize& prize, const CarIconsSO* icons) {
    if (prize.prizeType != GatchaPrize::PrizeType::Car) return prize.iconSprite;
    const CarIconsHolder* holder = icons ? icons->Find(prize.carID) : nullptr;
    if (!holder) {
        engine::log::Error("Prize car has no icons: {}", prize.carID);
        return {};
    }
    return holder->gatchaIcon;
}

void GatchaPrizeUI::Init(const GatchaPrize& prize) {
    prize_ = prize;
    if (prizeIcon) prizeIcon->SetSprite(PrizePicture(prize, iconsSo));
    if (!infoText) return;
    const bool amount =
        prize.prizeType == GatchaPrize::PrizeType::Money || prize.prizeType == GatchaPrize::PrizeType::Dp;
    // Text and colour are both set on every call, so a refilled card keeps nothing of its last
    // prize: Money 500 gives a white "500", a car an empty text.
    infoText->SetText(amount ? std::to_string(prize.amount) : "");
    const bool car = prize.prizeType == GatchaPrize::PrizeType::Car;
    infoText->SetColor(car ? engine::ui::Color{0.0f, 0.0f, 0.0f, 1.0f} : engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace baton
