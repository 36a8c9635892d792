#pragma once
/// Car icons by car id, plus the authoring inputs that fill them: the car model names, a
/// placeholder image and a pool of images named after car ids.
#include <initializer_list>
#include <string>
#include <vector>

#include "data/CarIconsHolder.h"

namespace baton {

class CarIconsSO {
public:
    static constexpr const char* kFileName = "CarIcons";

    std::vector<CarIconsHolder> carIcons;
    /// Authoring input: the car model names (car ids).
    std::vector<std::string> sourceControllers;
    /// Placeholder icon given to new holders.
    SpriteId standardSprite;
    /// Authoring input: images whose names (SpriteName) are car ids.
    std::vector<SpriteId> sourceSprites;

    /// The first holder whose id equals `id`, or nullptr. Valid while `carIcons` is unchanged.
    const CarIconsHolder* Find(const std::string& id) const;

    // --- Authoring commands. The Apply* commands give each holder the first source image whose
    // name equals its id; a holder with no such image keeps its images and logs
    // "Icon <id> not found". ---

    /// Appends a holder (shopIcon = standardSprite) for each source model no holder has yet.
    void CreateFromSources();
    void ApplyGarageIcons();
    void ApplyCarShopIcons();
    /// One image into auctionIcon, saleIcon and specialOfferIcon.
    void ApplyCarAuctionSAleSpecialOfferIcons();
    void ApplyCarGatchaIcons();
    void ApplyBoxGatchaIcons();

    template <class V>
    void Fields(V& v) {
        v("carIcons", carIcons);
        v("sourceControllers", sourceControllers);
        v("standardSprite", standardSprite);
        v("sourceSprites", sourceSprites);
    }

private:
    void ApplyIcons(std::initializer_list<SpriteId CarIconsHolder::*> targets);
    const SpriteId* FindSourceSprite(const std::string& name) const;
};

}  // namespace baton
