/*
 * Fills one car entry and keeps its marks in step with the list's selection and the player's
 * equipped car. The owner calls init once the widgets and catalogues are set; it writes the texts
 * and the picture, connects the buttons and stores the unselected size. After that
 * OnUpdateSelection is called with the selected id and derives each mark from it and from the
 * profile.
 */
#include "menus/CarSelectButton.h"

#include "data/CarCostsSO.h"
#include "data/CarIconsSO.h"
#include "data/NameConfigSO.h"
#include "data/PlayerSave.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

void Show(engine::GameObject* obj, bool visible) {
    if (obj != nullptr) obj->SetActive(visible);
}

const SpriteId* Pick(const CarIconsHolder& h, CarSelectButton::IconType t) {
    using T = CarSelectButton::IconType;
    switch (t) {
        case T::Shop:
            return &h.shopIcon;
        case T::Garage:
            return &h.garageIcon;
        case T::Auction:
            return &h.auctionIcon;
        case T::Sale:
            return &h.saleIcon;
        case T::SpecialOffer:
            return &h.specialOfferIcon;
        case T::Gatcha:
            return &h.gatchaIcon;
        case T::Prize:
            return &h.prizeIcon;
    }
    // Reached only by a value outside the enum; init then sets a default SpriteId, as it does for
    // a car without icons.
    return nullptr;
}

}  // namespace

bool CarSelectButton::IsCurrentPlayerCar() const {
    auto player = PlayerSave::Instance();
    return player && player->SelectedCarId() == id;
}

void CarSelectButton::init(const std::string& carId, std::function<void(const std::string&)> selectAction,
                           std::function<void()> applyAction, std::function<void()> discardAction) {
    id = carId;
    if (nameText && nameConfigSo) nameText->SetText(nameConfigSo->IdToName(id));
    const CarIconsHolder* icons = carIconsSo ? carIconsSo->Find(id) : nullptr;
    if (carCostsSo && priceText) {
        const int* cost = carCostsSo->costs.TryGetValue(id);
        priceText->SetText(cost ? engine::format::Grouped(*cost) : "cost not found");
    }
    if (icon) {
        const SpriteId* sprite = icons ? Pick(*icons, iconType) : nullptr;
        icon->SetSprite(sprite ? *sprite : SpriteId());
    }
    // Earlier subscriptions are dropped first, so a repeated init does not leave the old actions
    // connected beside the new ones.
    clicks_.clear();
    if (selectbutton && selectAction) {
        clicks_.push_back(selectbutton->OnClick.Subscribe([selectAction, this] { selectAction(id); }));
    }
    if (applyButton && applyAction) clicks_.push_back(applyButton->OnClick.Subscribe(applyAction));
    if (discardButton && discardAction) clicks_.push_back(discardButton->OnClick.Subscribe(discardAction));
    // With neither action given the panel stays hidden even on the selected entry, as its buttons
    // would do nothing.
    needAdditionalPanel = static_cast<bool>(applyAction) || static_cast<bool>(discardAction);
    Show(additionalButtonsPanel, false);
    Show(selectionFrame, false);
    Show(equippedIndicator, IsCurrentPlayerCar());
    startSize = Size();
}

void CarSelectButton::OnUpdateSelection(const std::string& selectionId) {
    bool selected = id == selectionId;
    bool current = IsCurrentPlayerCar();
    Show(additionalButtonsPanel, selected && needAdditionalPanel);
    Show(selectionFrame, selected);
    // Scaling starts from the stored size, not the present one, so repeated calls do not add up: a
    // width of 200 becomes 205 and returns to 200.
    SetSize(selected ? startSize * 1.025f : startSize);
    // The equipped car has nothing to apply or discard, so both buttons are hidden for it even
    // while its panel is shown.
    if (applyButton) applyButton->SetActive(!current);
    if (discardButton) discardButton->SetActive(!current);
    Show(equippedIndicator, current);
}

}  // namespace baton
