#include "dev/DailyChoresDemo.h"

#include "dev/ChoresTest.h"
#include "live/DailyChoresPopup.h"
#include "live/DailyChoresPopupBuilder.h"
#include "menus/WidgetBuilding.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {

namespace ui = engine::ui;

WindowManager& BuildDailyChoresDemo(ui::Widget& parent, const DailyChoresSO& so) {
    ui::Widget& holder = CreateArea(parent, "ChoresDemo");
    auto& manager = *holder.GetGameObject().AddComponent<WindowManager>();
    // A developer control so that a chore can be completed and claimed here: each press counts
    // one more start of the game.
    auto& login = *holder.GetGameObject().AddComponent<ChoresTest>();
    login.type = DailyChoresTypes::Login;
    login.amount = 1;
    ui::Button& perform = ui::CreateButton(holder, "LogIn", "Log in");
    perform.SetRect({16.0f, -104.0f}, {120.0f, ui::style::kTouchTarget}, {0.0f, 1.0f});
    perform.OnClick.Subscribe([&login] { login.Perform(); }).Release();
    manager.Register(WindowID::DailyChores, BuildDailyChoresPopup(holder, so));
    manager.Init({});
    manager.Open(WindowID::DailyChores, false);
    return manager;
}

}  // namespace baton
