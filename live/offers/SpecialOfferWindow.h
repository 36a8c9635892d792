#pragma once
/// The special offer (window SpecialOffer): a row of car offers sold as in-app products that
/// unlock one after another. Buying a car listed in carIdToState moves the profile's
/// specialOfferProgress to that car's value; the open button hides from progress 3 on.
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "menus/framework/Window.h"

namespace engine::ui {
class Image;
}

namespace baton {

class SpecialOfferButton;

class SpecialOfferWindow : public Window {
public:
    /// Car id -> the progress buying that car sets.
    SerializableDictionary<std::string, int> carIdToState;
    engine::ui::Button* openButton = nullptr;
    engine::ui::Image* progressBar = nullptr;
    /// Step 0 first.
    std::vector<SpecialOfferButton*> offerButtons;

    /// The profile's specialOfferProgress (0 without a profile).
    int Progress() const;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void UpdateOpenButton();
    void UpdateByProgress();
    void OnBuyCar(const std::string& id);

private:
    engine::Subscription buyCar;
    engine::Subscription openClick;
};

}  // namespace baton
