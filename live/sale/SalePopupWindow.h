#pragma once
/// SalePopupWindow: the sale popup (window id SalePopup). It offers one designer-chosen car for
/// real money at a discount that deepens as the player works through a fixed list of sale
/// chores: every chore of the chore catalogue except Login, made once per profile (kept in the
/// profile's saleChoresContainer, never dated, never claimed, never reset). Progress arrives
/// through the same reports as the daily chores (DailyChoresPopup::ChorePerformed passes every
/// report on to ChorePerformed here, in the menu and on the tracks alike).
///
/// The share of completed sale chores (Portion) selects one of four sale levels; level i shows
/// purchase offer i (each holds a purchase button of its own product), discount marker i and
/// highlights discount label i. The level only follows progress, so it never goes down. Once
/// the player owns the car the open button is hidden, for good.
///
/// Widgets and the catalogue belong to the scene; empty entries of the per-level arrays are
/// skipped.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/DailyChoresTypes.h"
#include "menus/framework/Window.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
class Widget;
}  // namespace ui
}  // namespace engine

namespace baton {

class DailyChoresSave;
class DailyChoresSO;
class SaleChorePanel;

class SalePopupWindow : public Window {
public:
    static constexpr int kSaleLevels = 4;

    /// Raised with the kind after sale-chore progress was stored.
    static inline engine::Event<DailyChoresTypes> EOnChorePerformed;

    /// Id of the car on sale (designer data).
    std::string prizeCarId;
    /// Purchase offer of each sale level.
    std::array<engine::GameObject*, kSaleLevels> aipObjects{};
    /// Discount marker of each sale level.
    std::array<engine::GameObject*, kSaleLevels> discountIndicators{};
    /// Discount label of each sale level; the current level's is white, the others black.
    std::array<engine::ui::Label*, kSaleLevels> discountTextInd{};
    /// Makes one chore row under the given parent.
    std::function<SaleChorePanel&(engine::ui::Widget& parent)> saleChorePanelBlueprint;
    /// Marker on the open button while a discount is reached; optional.
    engine::GameObject* attentionIcon = nullptr;
    /// Opens the popup (history kept); optional.
    engine::ui::Button* openButton = nullptr;
    /// Filled to the share of completed sale chores; optional.
    engine::ui::Image* progressBar = nullptr;
    /// The chore catalogue.
    const DailyChoresSO* dailyChoresSo = nullptr;
    /// Parent of the chore rows.
    engine::ui::Widget* choresContent = nullptr;
    /// Current sale level, 0..3.
    int saleState = 0;

    /// Adds `amount` to every unclaimed sale chore of kind `choresT` (no upper bound), saves the
    /// profile and raises EOnChorePerformed. Works without a popup in the scene.
    static void ChorePerformed(DailyChoresTypes choresT, int amount);
    /// The sale level of a share of completed chores.
    static int SaleLevel(float portion);

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void UpdateAll();
    /// Makes the sale chores from the catalogue when the profile has none; saved.
    void GenerateChores();
    void UpdateOpenButton();
    void UpdateSaleState();
    void UpdateAttentionIcon();
    void UpdateProgressBar();
    void UpdateBuyButtons();
    void UpdateChoreButtons();
    void UpdateIndicators();
    void UpdateDiscountTextColor();
    /// Completed sale chores over all sale chores; 0 without any.
    float Portion() const;
    void OnChorePerformed(DailyChoresTypes type);
    /// An in-app purchase was granted: when this popup is its manager's current window, the
    /// open button is updated and the popup closed.
    void OnBuy();

    void OnDestroy() override;

private:
    /// Shows entry saleState of `objects`, hides the others.
    void ShowOnlyCurrent(const std::array<engine::GameObject*, kSaleLevels>& objects) const;
    /// The description of a sale chore's row.
    std::string RowText(const DailyChoresSave& chore) const;

    engine::Subscription openClick;
    engine::Subscription performed;
    engine::Subscription bought;
};

}  // namespace baton
