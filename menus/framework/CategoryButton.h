#pragma once
/// CategoryButton: a tab button that opens its window in a categories manager (without history)
/// and shows a selection indicator while that window is selected.
///
/// Sits on the object of a widget Button; Init takes that button. The indicator object is owned
/// by the scene and optional.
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

class CategoryButton : public engine::Component {
public:
    /// The window this tab opens.
    WindowID targetWindow = WindowID::FirstCarSelection;
    /// Shown while targetWindow is selected; optional. (Name kept from the designer data.)
    engine::GameObject* seletionIdicator = nullptr;
    /// Set by Init.
    WindowManager* windowManager = nullptr;
    /// The button of this object, taken by Init.
    engine::ui::Button* button = nullptr;

    /// Stores the manager, takes the own button, listens to its clicks and hides the indicator.
    virtual void Init(WindowManager& manager);
    /// Opens targetWindow in the manager without history.
    virtual void OnClick();
    /// Shows the indicator exactly when `selected` is targetWindow.
    virtual void UpdateSelectionIndicator(WindowID selected);

private:
    engine::Subscription click;
};

}  // namespace baton
