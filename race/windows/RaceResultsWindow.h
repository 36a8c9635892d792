#pragma once
/// The last window of a race, opened from the finish window: the map's name, the local player's
/// reward and place (shown again, not paid again), the profile's new totals and one row per
/// race record in finishing order, players who left the room included. Closing it leaves the
/// race (the session's Exit), which goes back to the menu. Initialised with the race session as
/// its only parameter.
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

class ResultScreenMemberEntry;
class StandardNetGame;

class RaceResultsWindow : public Window {
public:
    engine::ui::Label* rewXpText = nullptr;
    engine::ui::Label* rewMoneyText = nullptr;
    engine::ui::Label* placeText = nullptr;
    engine::ui::Label* mapNameText = nullptr;
    engine::ui::Label* totalXpText = nullptr;
    engine::ui::Label* totalMoneyText = nullptr;
    /// Closes the window (and so leaves the race); optional.
    engine::ui::Button* exitButton = nullptr;
    /// Makes one row under the given parent (the model of a row).
    std::function<ResultScreenMemberEntry&(engine::ui::Widget& parent)> rowBlueprint;
    /// Where the rows go.
    engine::ui::Widget* entriesContent = nullptr;
    engine::Handle<StandardNetGame> standardNetGame;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    /// Leaves the race.
    void Close() override;

    /// The rows shown, first place first.
    const std::vector<ResultScreenMemberEntry*>& Rows() const { return rows; }

private:
    void ShowRows(const StandardNetGame& race);

    std::vector<ResultScreenMemberEntry*> rows;
    engine::Subscription exitClick;
};

}  // namespace baton
