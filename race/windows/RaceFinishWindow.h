#pragma once
/// The window the race opens on the local player's finishing crossing (without history): it
/// ranks him, pays the race reward into the profile once (money and XP, the next map unlocked,
/// saved at once), shows it, reports the level clear and offers the results (with history).
/// Initialised with the race session as its only parameter.
#include "menus/framework/Window.h"
#include "platform/core/Handle.h"
#include "race/windows/RaceReward.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace baton {

class StandardNetGame;

class RaceFinishWindow : public Window {
public:
    engine::ui::Button* nextButton = nullptr;
    engine::ui::Label* rewXpText = nullptr;
    engine::ui::Label* rewMoneyText = nullptr;
    /// The race, from the parameters (null when they hold none).
    engine::Handle<StandardNetGame> standardNetGame;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;

    /// What was paid (nothing before the window first opened).
    const RaceReward& Paid() const { return paid; }

private:
    void Pay(StandardNetGame& race);

    RaceReward paid;
    bool hasPaid = false;
    engine::Subscription nextClick;
};

}  // namespace baton
