#pragma once
// Lets the player type a name; any non-empty text is accepted. The name is
// kept in the profile and stored with its next save.

#include <string>

#include "menus/framework/Window.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Button;
class TextInput;
}  // namespace engine::ui

namespace baton {

class NameEnterWindow : public Window {
public:
    engine::ui::Button* applyButton = nullptr;
    engine::ui::TextInput* inputField = nullptr;
    /// Opened (without history) after the name is applied.
    WindowID nextWindowId = WindowID::Lobby;
    std::string newName;

    bool IsValidName() const { return !newName.empty(); }

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    void OnChangeFieldValue(const std::string& val);
    void SetPlayerName();

private:
    void UpdateApplyButton();
    engine::Subscription change_, apply_;
};

}  // namespace baton
