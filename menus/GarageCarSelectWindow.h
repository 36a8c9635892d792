#pragma once
// Picks the car for one garage place among the owned cars that are neither
// equipped nor already standing in a place.

#include "menus/CarSelectWindow.h"

namespace engine::ui {
class Button;
}

namespace baton {

class GarageCarSelectWindow : public CarSelectWindow {
public:
    engine::ui::Button* selectButton = nullptr;
    /// The garage place being filled, 0-based.
    int targetPlace = 0;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    /// Puts the selected car into targetPlace, goes back and saves.
    void ApplySelectedCar();

private:
    engine::Subscription selectClick_;
};

}  // namespace baton
