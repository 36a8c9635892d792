/*
 * Runs two groups of option buttons over the player profile. A click stores the choice and saves
 * it, then the group's marks are recomputed from the profile, so the profile remains the single
 * source of what is selected. Without a loaded profile, both storing and marking do nothing.
 */
#include "menus/CatGameSettingsWindow.h"

#include "data/PlayerSave.h"
#include "menus/SelectionSpriteSwap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace baton {
namespace {

SelectionSpriteSwap* SwapOf(engine::ui::Button* button) {
    return button ? button->GetGameObject().GetComponent<SelectionSpriteSwap>() : nullptr;
}

}  // namespace

void CatGameSettingsWindow::Init(WindowManager& wm, const WindowParams&) {
    Window::Init(wm, {});
    WireGroup(
        inputModeOptionsButtons, [this](int i) { ApplyControlType(i); }, [this] { UpdateSelectedInputMode(); });
    // Marking comes after wiring, since WireGroup initialises the swaps that marking updates.
    UpdateSelectedInputMode();
    WireGroup(
        speedModeOptionsButtons, [this](int i) { ApplySpeedMode(i); }, [this] { UpdateSelectedSpeedMode(); });
    UpdateSelectedSpeedMode();
}

void CatGameSettingsWindow::ApplyControlType(int optionIndex) {
    const auto profile = PlayerSave::Instance();
    if (!profile) return;
    profile->SetControlType(static_cast<ControlType>(optionIndex));
    profile->SavePlayer();
}

void CatGameSettingsWindow::ApplySpeedMode(int optionIndex) {
    const auto profile = PlayerSave::Instance();
    if (!profile) return;
    // An index other than 1 means km/h.
    profile->mphSpeed = optionIndex == 1;
    profile->SavePlayer();
}

void CatGameSettingsWindow::UpdateSelectedInputMode() {
    const auto profile = PlayerSave::Instance();
    if (!profile) return;
    const int selected = static_cast<int>(profile->ControlType());
    MarkSelected(inputModeOptionsButtons, selected);
}

void CatGameSettingsWindow::UpdateSelectedSpeedMode() {
    const auto profile = PlayerSave::Instance();
    if (!profile) return;
    const int selected = profile->mphSpeed ? 1 : 0;
    MarkSelected(speedModeOptionsButtons, selected);
}

void CatGameSettingsWindow::WireGroup(const std::vector<engine::ui::Button*>& group, std::function<void(int)> apply,
                                      std::function<void()> mark) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        // An empty entry is skipped but keeps its place, so the buttons after it still stand for
        // their own index.
        if (!group[i]) continue;
        // The callbacks and the index are captured by value because the handler outlives this call
        // and its parameters.
        clicks.push_back(group[i]->OnClick.Subscribe([apply, mark, index = static_cast<int>(i)] {
            // Applied first, as mark() reads the choice back from the profile.
            apply(index);
            mark();
        }));
        if (SelectionSpriteSwap* swap = SwapOf(group[i])) {
            swap->Init();
        } else {
            engine::log::Error("Settings option '{}' has no selection sprite swap", group[i]->Name());
        }
    }
}

void CatGameSettingsWindow::MarkSelected(const std::vector<engine::ui::Button*>& group, int selected) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        // With three buttons and selected 1, the swaps receive false, true, false, which also
        // clears the earlier choice.
        if (SelectionSpriteSwap* swap = SwapOf(group[i])) swap->UpdateSelection(static_cast<int>(i) == selected);
    }
}

}  // namespace baton
