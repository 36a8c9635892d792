/*
 * Connects three mode buttons to the windows they open, through the window manager.
 */
#include "race/choice/RaceModeWindow.h"

#include <utility>

#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"

namespace baton {

void RaceModeWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    const std::pair<engine::ui::Button*, WindowID> targets[] = {{standardButton, WindowID::MapSelectStandard},
                                                                {arcadeButton, WindowID::MapSelectArcade},
                                                                {stuntButton, WindowID::MapSelectStunt}};
    for (const auto& [button, id] : targets) {
        // The capture copies id because the lambda outlives this loop and its table. A button left
        // null is skipped, so its mode cannot be opened from here.
        if (button) clicks.push_back(button->OnClick.Subscribe([this, id = id] { windowManager->Open(id, true); }));
    }
}

}  // namespace baton
