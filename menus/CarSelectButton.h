#pragma once
// One entry of a car list: icon, name, price, a select button, and the apply /
// discard buttons of the selected entry; marks the player's equipped car.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Subscription.h"
#include "platform/ui/Widget.h"

namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

namespace baton {

class CarCostsSO;
class CarIconsSO;
class NameConfigSO;

class CarSelectButton : public engine::ui::Widget {
public:
    /// Which picture of the car's icon set the entry shows.
    enum class IconType { Shop = 0, Garage = 1, Auction = 2, Sale = 3, SpecialOffer = 4, Gatcha = 5, Prize = 6 };

    IconType iconType = IconType::Garage;
    engine::ui::Image* icon = nullptr;
    engine::ui::Label* nameText = nullptr;   ///< optional
    engine::ui::Label* priceText = nullptr;  ///< optional (with carCostsSo)
    engine::ui::Button* selectbutton = nullptr;
    engine::ui::Button* applyButton = nullptr;
    engine::ui::Button* discardButton = nullptr;
    engine::GameObject* additionalButtonsPanel = nullptr;  ///< optional
    engine::GameObject* selectionFrame = nullptr;
    engine::GameObject* equippedIndicator = nullptr;  ///< optional
    const CarIconsSO* carIconsSo = nullptr;
    const CarCostsSO* carCostsSo = nullptr;  ///< optional
    const NameConfigSO* nameConfigSo = nullptr;

    std::string id;
    bool needAdditionalPanel = false;
    glm::vec2 startSize{0.0f};  ///< reference px, when initialised

    /// Whether the profile's selectedCarId is this entry's car.
    bool IsCurrentPlayerCar() const;

    void init(const std::string& carId, std::function<void(const std::string&)> selectAction,
              std::function<void()> applyAction, std::function<void()> discardAction);
    void OnUpdateSelection(const std::string& selectionId);

private:
    std::vector<engine::Subscription> clicks_;
};

}  // namespace baton
