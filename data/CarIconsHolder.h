#pragma once
/// The images of one car, one per place the car is shown. Each is a sprite id (data/Sprite.h);
/// empty means no image yet.
#include <string>

#include "data/Sprite.h"

namespace baton {

struct CarIconsHolder {
    /// Car id.
    std::string id;
    SpriteId shopIcon;
    SpriteId garageIcon;
    SpriteId auctionIcon;
    SpriteId saleIcon;
    SpriteId specialOfferIcon;
    SpriteId gatchaIcon;
    SpriteId prizeIcon;  ///< filled by hand only
    SpriteId boxPrizeIcon;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("shopIcon", shopIcon);
        v("garageIcon", garageIcon);
        v("auctionIcon", auctionIcon);
        v("saleIcon", saleIcon);
        v("specialOfferIcon", specialOfferIcon);
        v("gatchaIcon", gatchaIcon);
        v("prizeIcon", prizeIcon);
        v("boxPrizeIcon", boxPrizeIcon);
    }
};

}  // namespace baton
