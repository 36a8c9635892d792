#pragma once
/// ModalWindow<T>: a small confirm or choose-one dialog embedded in a window (a plain record the
/// owning window fills and keeps; not a component). Used with T = bool and T = int.
///
/// The dialog's widgets belong to the scene; the dialog only shows, hides and listens to them.
/// It listens through subscriptions it owns, so it must stay where it was initialised (it cannot
/// be copied or moved). Closing by any path keeps the stored callback until the next Open.
#include <functional>
#include <string>
#include <vector>

#include "data/Sprite.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

/// A check without arguments (can the dialog be confirmed now?).
using BoolDelegate = std::function<bool()>;
/// The dialog's text, computed when it is shown or refreshed.
using StringDelegate = std::function<std::string()>;

template <class T>
class ModalWindow {
public:
    using Callback = std::function<void(T)>;

    ModalWindow() = default;
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;
    virtual ~ModalWindow() = default;

    /// The dialog's panel; required.
    engine::GameObject* mainPanel = nullptr;
    /// Every button that closes the dialog without confirming.
    std::vector<engine::ui::Button*> cancelButtons;
    /// The dialog's text; optional.
    engine::ui::Label* mainText = nullptr;
    /// The dialog's picture; optional.
    engine::ui::Image* image = nullptr;
    /// Called with resultVal on confirmation; set by Open.
    Callback confirmCallback;
    /// What confirmation passes to the callback.
    T resultVal{};
    /// Set by the owning window; its use depends on the dialog kind.
    BoolDelegate canConfirmCheckAction;
    /// Set by the owning window; the text shown while the dialog is open.
    StringDelegate mainTextDelegate;

    /// Every cancel button closes the dialog.
    virtual void Init() {
        for (engine::ui::Button* button : cancelButtons) {
            Listen(button, [this] { Close(); });
        }
    }

    /// Stores the callback and shows the panel; the text object shows exactly when a text
    /// function is set, the image object exactly when a picture is given (empty id: none).
    virtual void Open(Callback callback, const SpriteId& imageSprite = {}) {
        confirmCallback = std::move(callback);
        SetPanelActive(true);
        if (mainText) {
            mainText->SetActive(static_cast<bool>(mainTextDelegate));
            UpdateMainText();
        }
        if (image) {
            image->SetActive(!imageSprite.empty());
            image->SetSprite(imageSprite);
        }
    }

    virtual void Close() { SetPanelActive(false); }

    /// Closes without calling the callback.
    void OnCancelClick() { Close(); }

    /// Closes, then calls the stored callback (if any) with resultVal.
    void OnConfirmClick() {
        Close();
        if (confirmCallback) confirmCallback(resultVal);
    }

    /// Rewrites the text from the text function; owners call it to refresh a live text.
    void UpdateMainText() {
        if (mainText && mainTextDelegate) mainText->SetText(mainTextDelegate());
    }

    /// Whether the panel is shown.
    bool IsOpen() const { return mainPanel && mainPanel->ActiveSelf(); }

protected:
    /// Adds a click listener to `button` (skipped when absent) for the dialog's lifetime.
    template <class F>
    void Listen(engine::ui::Button* button, F&& onClick) {
        if (button) subscriptions.push_back(button->OnClick.Subscribe(std::forward<F>(onClick)));
    }

private:
    void SetPanelActive(bool active) {
        if (!mainPanel) {
            engine::log::Error("Modal dialog has no main panel to show or hide");
            return;
        }
        mainPanel->SetActive(active);
    }

    std::vector<engine::Subscription> subscriptions;
};

}  // namespace baton
