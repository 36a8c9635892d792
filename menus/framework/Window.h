#pragma once
/// Window: the base of every menu screen, popup and in-race overlay.
///
/// A window is a scene component with a main panel, optional extra panels shown and hidden with
/// it, and an optional back button. Windows are registered in a WindowManager under a WindowID;
/// only their manager opens and closes them (a manager has at most one open window).
///
/// References to scene objects and widgets are set by the scene builder, belong to the scene and
/// may be null where marked optional; a window never owns them. Put the window component on an
/// object that stays active (not on its own main panel): closing hides the panel only.
#include <vector>

#include "menus/framework/WindowID.h"
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace baton {

class WindowManager;

/// What a scene's entry hands to its managers' Init: empty in the menu scene; in a race scene one
/// element, the race session.
using WindowParams = std::vector<engine::Component*>;

class Window : public engine::Component {
public:
    using WindowID = baton::WindowID;

    /// Shown while the window is open; optional.
    engine::GameObject* mainPanel = nullptr;
    /// Shown and hidden together with the main panel, after it.
    std::vector<engine::GameObject*> additionalPanels;
    /// Goes back in the owning manager; optional.
    engine::ui::Button* backButton = nullptr;
    /// The manager that initialised the window (set by Init).
    WindowManager* windowManager = nullptr;

    /// Stores the manager and wires the back button. Called once, by the manager's Init.
    virtual void Init(WindowManager& wm, const WindowParams& paramsList);
    /// Shows the main panel, then every additional panel.
    virtual void Open();
    /// Hides the main panel, then every additional panel.
    virtual void Close();
    /// Refreshes the window in place; nothing in the base.
    virtual void Redraw() {}

private:
    void ShowPanels(bool visible);

    engine::Subscription backClick;
};

}  // namespace baton
