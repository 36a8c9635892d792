#pragma once
/// ValueDisplay: a label that shows one value of the player profile and redraws whenever the
/// profile raises that value's change event. What it shows comes from its ValueSource; the named
/// kinds (SoftMoneyDisplay, HardMoneyDisplay, XpDisplay, LevelDisplay) only choose a source.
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

/// How a value display prints its number.
enum class NumberFormat {
    /// Plain decimal: 0 prints "0".
    Decimal,
    /// Grouped in thousands ("1,234,567"); 0 prints nothing.
    Grouped,
};

/// Which profile value a display shows, the event that announces its change and how it prints.
struct ValueSource {
    engine::Event<int> PlayerSave::*event;
    int (PlayerSave::*value)() const;
    NumberFormat format;
    /// Written before the number, even when there is no profile to read it from.
    const char* prefix = "";
};

class ValueDisplay : public engine::Component {
public:
    explicit ValueDisplay(const ValueSource& source) : source(source) {}

    /// The label it writes.
    engine::ui::Label* text = nullptr;

    /// Subscribes to the source's profile event, then draws once. Logs and draws nothing when no
    /// profile is loaded.
    virtual void Init();
    /// Stops following the profile.
    virtual void Release();
    /// The text to show, from the current profile: the prefix, then the formatted value.
    virtual std::string GetValue() const;
    /// Writes GetValue() into the label.
    virtual void Redraw();
    /// Handler of the profile event: ignores the value and redraws.
    void OnUpdate(int val);

    void OnDestroy() override { Release(); }

protected:
    /// The current profile, or nullptr before the first load.
    static PlayerSave* Profile();

private:
    ValueSource source;
    engine::Subscription subscription;
};

}  // namespace baton
