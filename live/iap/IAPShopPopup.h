#pragma once
/// The in-app shop (window IAPShop): the products on sale, each with its purchase button.
/// Its open buttons sit anywhere in the menu (the lobby, the top bar); opening it reports
/// "HardShopOpen".
#include <vector>

#include "menus/framework/Window.h"

namespace baton {

class IAPShopPopup : public Window {
public:
    /// Buttons that open the shop; set by the scene.
    std::vector<engine::ui::Button*> openButtons;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;

private:
    std::vector<engine::Subscription> openClicks;
};

}  // namespace baton
