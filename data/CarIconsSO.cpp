/*
 * Creates icon holders for car models and fills their image fields from a pool of sprites matched
 * by name. Each Apply command passes the fields it wants set to ApplyIcons, which does the lookup
 * once per holder.
 */
#include "data/CarIconsSO.h"

#include <algorithm>

#include "data/FindFirst.h"

#include "platform/core/Log.h"

namespace baton {

const CarIconsHolder* CarIconsSO::Find(const std::string& id) const {
    return FindFirst(carIcons, id, &CarIconsHolder::id);
}

void CarIconsSO::CreateFromSources() {
    for (const std::string& source : sourceControllers) {
        // Also sees holders appended earlier in this loop, so a model listed twice gets one
        // holder.
        if (Find(source)) continue;
        CarIconsHolder holder;
        holder.id = source;
        holder.shopIcon = standardSprite;
        carIcons.push_back(std::move(holder));
    }
}

void CarIconsSO::ApplyGarageIcons() { ApplyIcons({&CarIconsHolder::garageIcon}); }
void CarIconsSO::ApplyCarShopIcons() { ApplyIcons({&CarIconsHolder::shopIcon}); }
void CarIconsSO::ApplyCarAuctionSAleSpecialOfferIcons() {
    ApplyIcons({&CarIconsHolder::auctionIcon, &CarIconsHolder::saleIcon, &CarIconsHolder::specialOfferIcon});
}
void CarIconsSO::ApplyCarGatchaIcons() { ApplyIcons({&CarIconsHolder::gatchaIcon}); }
void CarIconsSO::ApplyBoxGatchaIcons() { ApplyIcons({&CarIconsHolder::boxPrizeIcon}); }

const SpriteId* CarIconsSO::FindSourceSprite(const std::string& name) const {
    auto it = std::ranges::find_if(sourceSprites, [&](const SpriteId& s) { return SpriteName(s) == name; });
    // Points into sourceSprites, so it holds only while that list is unchanged.
    return it == sourceSprites.end() ? nullptr : &*it;
}

// Pointers to members let one loop serve every icon field.
void CarIconsSO::ApplyIcons(std::initializer_list<SpriteId CarIconsHolder::*> targets) {
    for (CarIconsHolder& holder : carIcons) {
        const SpriteId* sprite = FindSourceSprite(holder.id);
        if (!sprite) {
            engine::log::Error("Icon {} not found", holder.id);
            continue;
        }
        for (auto target : targets) holder.*target = *sprite;
    }
}

}  // namespace baton
