#pragma once
/// StuntResultsWindow (WindowID::StuntResults): the end of a stunt event. Opening it lists the
/// round scores of StuntPointsController::Instance(), turns the total into soft money
/// (moneyMtl per point, doubled under the x2 boost, then x5 under the x5 boost: x10 with both)
/// and XP (xpMtl per point, never boosted), pays both into the profile and saves it. Closing it
/// leaves the event through the session's Exit (back to "MainMenu").
///
/// The labels, the rows' parent and the row model belong to the scene; the window makes the rows.
#include <functional>
#include <vector>

#include "menus/framework/Window.h"
#include "platform/core/Handle.h"

namespace engine::ui {
class Button;
class Label;
class Widget;
}  // namespace engine::ui

namespace baton {

class PlayerSave;
class StuntController;
class StuntResultEntry;
class ValueDisplay;

/// What a stunt event pays for `total` points.
struct StuntReward {
    int money = 0;
    int xp = 0;

    /// Money and XP as whole numbers truncated toward zero, computed in single precision; the
    /// money then doubled when `x2` and multiplied by 5 when `x5`.
    static StuntReward For(int total, float moneyMtl, float xpMtl, bool x2, bool x5);
};

class StuntResultsWindow : public Window {
public:
    engine::Handle<StuntController> stuntController;
    engine::ui::Label* totalScoresTxt = nullptr;
    engine::ui::Label* scoreToMoneyMtlTxt = nullptr;
    engine::ui::Label* scoreToXpMtlTxt = nullptr;
    engine::ui::Label* rewardSoftTxt = nullptr;
    engine::ui::Label* rewardXpTxt = nullptr;
    /// The window's money and XP displays, initialised on every opening.
    std::vector<ValueDisplay*> valueDisplays;
    /// XP per score point.
    float xpMtl = 1.0f;
    /// Soft money per score point.
    float moneyMtl = 8.0f;
    /// Makes one row under the given parent (the model of a row).
    std::function<StuntResultEntry&(engine::ui::Widget& parent)> resultScreenEntryBlueprint;
    /// Where the rows go.
    engine::ui::Widget* roundResultContent = nullptr;
    /// Closes the window (and so leaves the event); optional.
    engine::ui::Button* exitButton = nullptr;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// Pays the reward (once per event), saves the profile and shows the results.
    void Open() override;
    /// Leaves the event.
    void Close() override;

    const std::vector<StuntResultEntry*>& Rows() const { return rows; }
    const StuntReward& Reward() const { return reward; }

private:
    void Pay(PlayerSave& player);
    void ShowRows(const std::vector<int>& scores);

    std::vector<StuntResultEntry*> rows;
    StuntReward reward;
    bool paid = false;
    engine::Subscription exitClick;
};

}  // namespace baton
