#pragma once
// Windows for framework tests: each is a holder object with the window component and a hidden
// panel with a back button, registered in a manager under its identifier.
#include <string>
#include <vector>

#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {

class WindowTest : public MenuTest {
protected:
    /// A window named `name` under `parent`, with Panel and Panel/Back, registered under `id`.
    Window& AddWindow(WindowManager& manager, WindowID id, const std::string& name,
                      engine::ui::Widget* parent = nullptr) {
        engine::ui::Widget& holder = Area(name, parent);
        Window& window = *holder.GetGameObject().AddComponent<Window>();
        auto& panel = engine::ui::CreatePanel(holder, "Panel");
        panel.Stretch();
        window.mainPanel = &panel.GetGameObject();
        window.backButton = &engine::ui::CreateButton(panel, "Back", "Back");
        panel.SetActive(false);
        manager.Register(id, window);
        return window;
    }

    WindowManager& AddManager(const std::string& name) {
        return *Area(name).GetGameObject().AddComponent<WindowManager>();
    }

    /// Records every EOnOpen of `manager`.
    engine::Subscription Record(WindowManager& manager) {
        return manager.EOnOpen.Subscribe([this](WindowID id) { opened.push_back(id); });
    }

    static bool IsOpen(const Window& window) { return window.mainPanel->ActiveSelf(); }

    std::vector<WindowID> opened;
};

}  // namespace baton::test
