/*
 * Connects the open buttons to the window manager and reports each opening of the shop.
 */
#include "live/iap/IAPShopPopup.h"

#include "data/AnalyticsHelper.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"

namespace baton {

void IAPShopPopup::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    for (engine::ui::Button* button : openButtons) {
        if (!button) continue;
        // The handler holds `wm` by reference, so the manager must outlive these subscriptions.
        openClicks.push_back(button->OnClick.Subscribe([&wm] { wm.Open(WindowID::IAPShop, true); }));
    }
}

void IAPShopPopup::Open() {
    Window::Open();
    AnalyticsHelper::SendHardShopOpen();
}

}  // namespace baton
