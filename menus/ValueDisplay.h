#pragma once
/// ValueDisplay: the base of labels that show a value of the player profile and redraw whenever
/// the profile raises that value's change event.
///
/// The owner of the displays calls Init once the profile is loaded (the lobby entry, or a results
/// window for its own). A display follows the profile instance that was current at Init; it stops
/// listening on Release or when it is destroyed. The label belongs to the scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Label;
}

namespace baton {

class PlayerSave;

class ValueDisplay : public engine::Component {
public:
    /// The label it writes.
    engine::ui::Label* text = nullptr;

    /// Subscribes to the kind's profile event, then draws once. Logs and draws nothing when no
    /// profile is loaded.
    virtual void Init();
    /// Stops following the profile.
    virtual void Release();
    /// The text to show, from the current profile.
    virtual std::string GetValue() const = 0;
    /// Writes GetValue() into the label.
    virtual void Redraw();
    /// Handler of the profile event: ignores the value and redraws.
    void OnUpdate(int val);

    void OnDestroy() override { Release(); }

protected:
    /// The profile event this kind follows.
    virtual engine::Event<int>& ProfileEvent(PlayerSave& profile) const = 0;
    /// The current profile, or nullptr before the first load.
    static PlayerSave* Profile();

private:
    engine::Subscription subscription;
};

}  // namespace baton
