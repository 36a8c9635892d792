#pragma once
/// RaceModeWindow: the choice between an online standard race, an online arcade race and a
/// stunt event; each button opens its track choice in the same manager, with history.
#include <vector>

#include "menus/framework/Window.h"

namespace baton {

class RaceModeWindow : public Window {
public:
    engine::ui::Button* standardButton = nullptr;
    engine::ui::Button* arcadeButton = nullptr;
    engine::ui::Button* stuntButton = nullptr;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;

private:
    std::vector<engine::Subscription> clicks;
};

}  // namespace baton
