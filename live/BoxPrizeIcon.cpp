/*
 * Fills a prize icon in two independent steps, the picture and then the frame, each skipped when
 * its image is not set.
 */
#include "live/BoxPrizeIcon.h"

#include "data/CarConfigSO.h"
#include "data/CarIconsSO.h"
#include "platform/ui/Image.h"

namespace baton {

void BoxPrizeIcon::Init(const GatchaPrize& prize, const CarConfigSO& carConfigSo) {
    if (iconImage) {
        if (prize.prizeType != GatchaPrize::PrizeType::Car) {
            iconImage->SetSprite(prize.iconSprite);
        } else if (const CarIconsHolder* h = iconsSo ? iconsSo->Find(prize.carID) : nullptr) {
            iconImage->SetSprite(h->boxPrizeIcon);
        }
    }
    if (!rarenessImage) return;
    const CarConfig* car = carConfigSo.Find(prize.carID);
    const SpriteId* frame = car ? rarenessToSprite.TryGetValue(car->rareness) : nullptr;
    // Switched both ways, so an icon initialised again for a prize without a frame loses the
    // earlier one.
    rarenessImage->SetActive(frame != nullptr);
    if (frame) rarenessImage->SetSprite(*frame);
}

}  // namespace baton
