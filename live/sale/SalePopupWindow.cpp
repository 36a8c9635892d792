/*
 * Keeps the sale chores in the player profile and derives what the popup shows from them: the
 * share of completed chores gives a sale level from 0 to 3, and the level selects the offer, the
 * indicator and the highlighted discount. Progress comes in through ChorePerformed, which changes
 * and saves the profile and then raises EOnChorePerformed; an initialised window answers by
 * recomputing everything.
 */
#include "live/sale/SalePopupWindow.h"

#include <algorithm>

#include "data/DailyChoresSO.h"
#include "data/PlayerSave.h"
#include "live/ChoreButton.h"
#include "live/ChoreKindName.h"
#include "live/iap/IAPController.h"
#include "live/sale/SaleChorePanel.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {
namespace {

constexpr engine::ui::Color kCurrentDiscount{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kOtherDiscount{0.0f, 0.0f, 0.0f, 1.0f};

// Null without a profile or before the chores have been made. The result points into the profile,
// so fetch it anew for each use: GenerateChores can replace the container.
std::vector<DailyChoresSave>* SaleChores() {
    PlayerSave* profile = PlayerSave::Instance().get();
    if (!profile || !profile->saleChoresContainer) return nullptr;
    return &profile->saleChoresContainer->chores;
}

}  // namespace

void SalePopupWindow::ChorePerformed(DailyChoresTypes choresT, int amount) {
    PlayerSave* profile = PlayerSave::Instance().get();
    if (!profile) {
        engine::log::Error("Sale chore progress of kind {} reported before the player profile was loaded",
                           ChoreKindName(choresT));
        return;
    }
    if (profile->saleChoresContainer) {
        for (DailyChoresSave& chore : profile->saleChoresContainer->chores) {
            // Each unclaimed chore of this kind gets the full amount: with two such chores, an
            // amount of 2 raises both by 2. The value is not capped at the target here.
            if (chore.choreType == choresT && !chore.isClaimed) chore.value += amount;
        }
    }
    // Saving and the event follow even if no chore matched. The event comes last so that listeners
    // read the new values.
    profile->SavePlayer();
    EOnChorePerformed.Invoke(choresT);
}

// Tests from the top down, so the first match is the highest level reached. With five chores, one
// done (0.2) gives level 1, three (0.6) level 2 and all five level 3. The bounds lie slightly
// below such fractions, which leaves room for float rounding.
int SalePopupWindow::SaleLevel(float portion) {
    if (portion >= 0.99f) return 3;
    if (portion >= 0.599f) return 2;
    if (portion >= 0.183f) return 1;
    return 0;
}

void SalePopupWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    if (openButton)
        openClick = openButton->OnClick.Subscribe([this] { windowManager->Open(WindowID::SalePopup, true); });
    UpdateAll();
    performed = EOnChorePerformed.Subscribe([this](DailyChoresTypes type) { OnChorePerformed(type); });
    bought = IAPController::OnBuyComplete.Subscribe([this] { OnBuy(); });
}

// The order counts. GenerateChores comes first because the level and the rows are computed from
// the chores, and UpdateSaleState has to precede the attention icon, buy buttons, indicators and
// text colours, which read saleState.
void SalePopupWindow::UpdateAll() {
    GenerateChores();
    UpdateOpenButton();
    UpdateSaleState();
    UpdateAttentionIcon();
    UpdateProgressBar();
    UpdateBuyButtons();
    UpdateChoreButtons();
    UpdateIndicators();
    UpdateDiscountTextColor();
}

void SalePopupWindow::GenerateChores() {
    PlayerSave* profile = PlayerSave::Instance().get();
    if (!profile) return;
    // An existing list is kept, so the player's progress survives further updates; a missing or
    // empty one is made from the catalogue.
    if (profile->saleChoresContainer && !profile->saleChoresContainer->chores.empty()) return;
    if (!dailyChoresSo) {
        engine::log::Error("The sale chores cannot be made: the sale popup has no chores catalogue");
        return;
    }
    DailyChoresSaveContainer container;
    for (const DailyChore& chore : dailyChoresSo->chores) {
        // Login chores are left out entirely, so they neither get a row nor count in Portion.
        if (chore.choreType == DailyChoresTypes::Login) continue;
        DailyChoresSave save;
        save.choreType = chore.choreType;
        // The target is copied into the save, so a later catalogue change does not alter the
        // target stored for chores already made.
        save.targetValue = chore.targetValue;
        container.chores.push_back(save);
    }
    profile->saleChoresContainer = std::move(container);
    profile->SavePlayer();
}

void SalePopupWindow::UpdateOpenButton() {
    PlayerSave* profile = PlayerSave::Instance().get();
    // Without a profile, ownership is unknown and the button stays as it is.
    if (!openButton || !profile) return;
    const bool owned = std::any_of(profile->cars.begin(), profile->cars.end(),
                                   [this](const CarSave& car) { return car.id == prizeCarId; });
    openButton->GetGameObject().SetActive(!owned);
}

// Counts whole chores, not partial progress: two of five complete give 0.4 however far the other
// three are. A missing or empty list gives 0, which also avoids a division by zero.
float SalePopupWindow::Portion() const {
    const std::vector<DailyChoresSave>* chores = SaleChores();
    if (!chores || chores->empty()) return 0.0f;
    const auto done =
        std::count_if(chores->begin(), chores->end(), [](const DailyChoresSave& c) { return c.IsComplete(); });
    return static_cast<float>(done) / static_cast<float>(chores->size());
}

void SalePopupWindow::UpdateSaleState() { saleState = SaleLevel(Portion()); }

void SalePopupWindow::UpdateAttentionIcon() {
    if (attentionIcon) attentionIcon->SetActive(saleState > 0);
}

void SalePopupWindow::UpdateProgressBar() {
    if (progressBar) progressBar->SetFillAmount(Portion());
}

// Switches on the entry at saleState and switches off the others, skipping null entries; at level
// 2 only entry 2 remains active.
void SalePopupWindow::ShowOnlyCurrent(const std::array<engine::GameObject*, kSaleLevels>& objects) const {
    for (int i = 0; i < kSaleLevels; ++i) {
        if (engine::GameObject* object = objects[static_cast<std::size_t>(i)]) object->SetActive(i == saleState);
    }
}

void SalePopupWindow::UpdateBuyButtons() { ShowOnlyCurrent(aipObjects); }

void SalePopupWindow::UpdateIndicators() { ShowOnlyCurrent(discountIndicators); }

void SalePopupWindow::UpdateDiscountTextColor() {
    for (int i = 0; i < kSaleLevels; ++i) {
        if (engine::ui::Label* text = discountTextInd[static_cast<std::size_t>(i)])
            text->SetColor(i == saleState ? kCurrentDiscount : kOtherDiscount);
    }
}

std::string SalePopupWindow::RowText(const DailyChoresSave& chore) const {
    const DailyChore* config = dailyChoresSo ? dailyChoresSo->Find(chore.choreType) : nullptr;
    // Without a catalogue, or without an entry for this kind, the row shows just the name of the
    // kind.
    if (!config) return std::string(ChoreKindName(chore.choreType));
    // The count shows this chore's own progress against its own target, which may differ from
    // the first catalogue chore of its kind.
    DailyChore shown = *config;
    shown.targetValue = chore.targetValue;
    return ChoreButton::Describe(shown, chore);
}

void SalePopupWindow::UpdateChoreButtons() {
    if (!choresContent) return;
    engine::Transform& content = choresContent->GetTransform();
    // Takes child 0 each time and relies on DestroyImmediate removing it at once. With a deferred
    // destroy the child count would not fall and the loop would not end.
    while (content.ChildCount() > 0) {
        engine::GameObject& row = content.GetChild(0)->GetGameObject();
        row.GetScene()->DestroyImmediate(&row);
    }
    const std::vector<DailyChoresSave>* chores = SaleChores();
    // The old rows are already gone at this point, so a missing profile leaves an empty list and
    // not an outdated one.
    if (!chores || !saleChorePanelBlueprint) return;
    for (const DailyChoresSave& chore : *chores)
        saleChorePanelBlueprint(*choresContent).Init(RowText(chore), chore.IsComplete());
}

// The kind is ignored, since progress in any chore can change the level and with it every part of
// the popup.
void SalePopupWindow::OnChorePerformed(DailyChoresTypes) { UpdateAll(); }

void SalePopupWindow::OnBuy() {
    // The event does not say what was bought, so a purchase counts as this popup's only while the
    // popup is the current window.
    if (!windowManager || windowManager->CurrentWindow() != this) return;
    // Reads the profile's cars, so the open button hides here only if the bought car has already
    // been added to them.
    UpdateOpenButton();
    windowManager->Back();
}

// The handlers capture this, so they must not be reached by an event after the window is
// destroyed.
void SalePopupWindow::OnDestroy() {
    openClick.Reset();
    performed.Reset();
    bought.Reset();
}

}  // namespace baton
