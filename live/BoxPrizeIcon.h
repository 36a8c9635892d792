#pragma once
/// BoxPrizeIcon: one prize shown in a gacha box: its picture (a car's box icon, else the prize's
/// own icon) with a frame in the colour of the car's rareness; a prize that is no catalogue car
/// has no frame.
#include "data/CarConfig.h"
#include "data/GatchaPrize.h"
#include "data/SerializableDictionary.h"
#include "platform/core/Component.h"

namespace engine::ui {
class Image;
}

namespace baton {

class CarConfigSO;
class CarIconsSO;

class BoxPrizeIcon : public engine::Component {
public:
    engine::ui::Image* iconImage = nullptr;
    engine::ui::Image* rarenessImage = nullptr;
    /// The frame picture of each rareness (designer data).
    SerializableDictionary<CarConfig::Rareness, SpriteId> rarenessToSprite;
    const CarIconsSO* iconsSo = nullptr;

    void Init(const GatchaPrize& prize, const CarConfigSO& carConfigSo);
};

}  // namespace baton
