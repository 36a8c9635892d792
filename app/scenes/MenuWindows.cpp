/*
 * Builds the menu's widget tree in code and records in a MenuWindows struct the pieces that other
 * code needs. BuildMenuWindows makes the canvas and calls the builders in turn;
 * BuildPurchaseWindows runs afterwards on the same struct and adds the purchase controller, its
 * popups and the buttons that open them. Order counts in two ways: some builders reach into
 * windows made by earlier ones, above all the lobby, and later siblings draw over earlier ones.
 * The windows keep pointers and references into the catalogues, which must outlive the scene.
 */
#include "app/scenes/MenuWindows.h"

#include "data/ContentCatalogues.h"
#include "live/DailyChoresPopup.h"
#include "live/DailyChoresPopupBuilder.h"
#include "live/ads/CarForAdsPopup.h"
#include "live/ads/CarForAdsPopupBuilder.h"
#include "live/iap/IAPController.h"
#include "live/iap/IAPShopPopup.h"
#include "live/iap/IAPShopPopupBuilder.h"
#include "live/offers/MintsBattleWindow.h"
#include "live/offers/MintsBattleWindowBuilder.h"
#include "live/offers/PrizeTable.h"
#include "live/offers/SpecialOfferWindow.h"
#include "live/offers/SpecialOfferWindowBuilder.h"
#include "live/sale/SalePopupWindow.h"
#include "menus/CarSelectButton.h"
#include "menus/CarShopWindow.h"
#include "menus/CarStatsComparisonUI.h"
#include "menus/CarStatsFillUI.h"
#include "menus/FirstCarSelectionWindow.h"
#include "menus/GarageCarSelectWindow.h"
#include "menus/GaragePlaceButton.h"
#include "menus/GarageWindow.h"
#include "menus/HardMoneyDisplay.h"
#include "menus/LevelDisplay.h"
#include "menus/LobbyWindow.h"
#include "menus/ModalDialogBuilders.h"
#include "menus/NameEnterWindow.h"
#include "menus/PartsUpgradeWindow.h"
#include "menus/PartsUpgradeWindowBuilder.h"
#include "menus/SettingsWindowBuilder.h"
#include "menus/SoftMoneyDisplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/LocalStore.h"
#include "platform/services/PurchaseListener.h"
#include "platform/services/PurchaseService.h"
#include "platform/services/ui/LocalStoreDialog.h"
#include "platform/services/ui/PurchaseButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TouchDragArea.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"

namespace baton {

namespace {

namespace ui = engine::ui;
using glm::vec2;

// Places the label with the default anchor, as it takes none itself. Callers that need another
// anchor call SetRect again on the result.
ui::Label& Text(ui::Widget& parent, const char* name, std::string text, vec2 pos, vec2 size,
                float font = ui::style::kFontSize) {
    ui::Label& l = ui::CreateLabel(parent, name, std::move(text), font);
    l.SetRect(pos, size);
    return l;
}

// The position is measured from the anchor and y grows downwards, so with anchor {0.5f, 1} a y of
// -40 lifts the button from the bottom edge of its parent.
ui::Button& Btn(ui::Widget& parent, const char* name, const char* caption, vec2 pos, vec2 size = {220, 64},
                vec2 anchor = {0, 0}) {
    ui::Button& b = ui::CreateButton(parent, name, caption);
    b.SetRect(pos, size, anchor);
    return b;
}

// A window object that stays active, with its panel "Panel" filling the canvas.
template <typename W>
W& MakeWindow(ui::Widget& canvas, const char* name, ui::Widget*& panel) {
    // The holder carries the window component and the panel below it carries the widgets, so
    // hiding the panel does not switch off the component.
    ui::Widget& holder = ui::Create<ui::Widget>(canvas, name);
    holder.SetAnchors({0, 0}, {1, 1});
    holder.SetOffsets({0, 0}, {0, 0});
    W& w = *holder.GetGameObject().AddComponent<W>();
    // Hands the panel back through the caller's pointer, which is null until here; the caller then
    // adds its widgets to it.
    panel = &ui::Create<ui::Widget>(holder, "Panel");
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsets({0, 0}, {0, 0});
    w.mainPanel = &panel->GetGameObject();
    // Windows start hidden. The component reaches the panel through mainPanel, set just above.
    panel->SetActive(false);
    return w;
}

// Builds five stat rows, each with a caption, a value and two bars over one track, and hands each
// row's CarStatsFillUI to the matching field of the comparison component. Several windows call it,
// and each call makes a panel of its own.
CarStatsComparisonUI& StatsPanel(ui::Widget& parent, const ContentCatalogues& c, vec2 pos) {
    ui::Panel& p = ui::CreatePanel(parent, "Stats");
    p.SetRect(pos, {300, 230});
    auto* stats = p.GetGameObject().AddComponent<CarStatsComparisonUI>();
    stats->statSo = &c.carSpecsComparisonDataSo;
    const char* names[5] = {"Speed", "Acceleration", "Power", "Handling", "Suspension"};
    // Pairs with names by index, so both arrays must keep the same order; swapping two entries in
    // one of them would show a stat under the wrong caption.
    CarStatsFillUI** fills[5] = {&stats->speedFill, &stats->accelerationFill, &stats->powerFill, &stats->handlingFill,
                                 &stats->suspensionFill};
    for (int i = 0; i < 5; ++i) {
        // Rows start at 14, 56, 98, 140 and 182. The last one is 38 high and ends at 220, inside
        // the panel's 230.
        float y = 14.0f + 42.0f * static_cast<float>(i);
        ui::Widget& row = ui::Create<ui::Widget>(p, names[i]);
        row.SetRect({12, y}, {276, 38});
        auto* fill = row.GetGameObject().AddComponent<CarStatsFillUI>();
        Text(row, "Name", names[i], {0, 0}, {130, 18}, ui::style::kSmallFontSize * 0.8f).SetAlignment(ui::Align::Left);
        fill->valueText = &Text(row, "Value", "", {200, 0}, {76, 18}, ui::style::kSmallFontSize * 0.8f);
        ui::Image& track = ui::Create<ui::Image>(row, "Track");
        track.SetRect({0, 22}, {276, 12});
        track.SetColor(ui::style::kTrack);
        // New is created before Cur, so the current bar is the later sibling and draws over the
        // new one. Both cover the track exactly, and only their fill amounts tell them apart in
        // length.
        for (ui::Image** bar : {&fill->newBar, &fill->curBar}) {
            *bar = &ui::Create<ui::Image>(row, bar == &fill->curBar ? "Cur" : "New");
            (*bar)->SetRect({0, 22}, {276, 12});
            (*bar)->SetFillMethod(ui::FillMethod::Horizontal);
        }
        *fills[i] = fill;
    }
    return *stats;
}

// The list of a car-select window: a scroll view on the left with one entry per car.
ui::Widget& CarList(ui::Widget& panel, const ContentCatalogues& c, CarSelectWindow& w, CarSelectButton::IconType icons,
                    bool withActions) {
    // Besides making the widgets, this sets three fields of the window: the content that receives
    // the entries, the car list, and the blueprint that makes one entry. No entry is created here.
    ui::ScrollView& view = ui::Create<ui::ScrollView>(panel, "List");
    // A little wider than the 330 px entries, so the selected one's growth is not clipped.
    view.SetRect({20, 100}, {340, 520});
    view.SetHorizontal(false);
    ui::Widget& content = ui::Create<ui::Widget>(view, "Content");
    // The height of 10 is only a starting value; with SetFitContent on, the layout sizes the
    // content to its entries.
    content.SetRect({0, 0}, {340, 10});
    auto* layout = content.GetGameObject().AddComponent<ui::VerticalLayout>();
    layout->SetSpacing(10);
    layout->SetControlCrossSize(false);  // entries keep their own width, so a selected one can grow
    layout->SetFitContent(true);
    w.content = &content;
    w.carConfigSo = &c.carConfigSo;
    // Called later, after CarList has returned, so the two parameters are captured by value. The
    // catalogues are captured by reference and have to live as long as the window can make
    // entries.
    w.selectButtonBlueprint = [&c, icons, withActions](ui::Widget& parent) -> CarSelectButton& {
        CarSelectButton& b = ui::Create<CarSelectButton>(parent, "Entry");
        // The upper 90 holds icon, name and select button. With actions, a strip of 52 starts at
        // 94 and ends at 146, which fits into 150.
        b.SetSize({330, withActions ? 150.0f : 90.0f});
        b.iconType = icons;
        b.carIconsSo = &c.carIconsSo;
        b.nameConfigSo = &c.nameConfigSo;
        ui::Panel& bg = ui::CreatePanel(b, "Background");
        bg.SetAnchors({0, 0}, {1, 1});
        bg.SetOffsets({0, 0}, {0, 0});
        b.selectionFrame = &ui::Create<ui::Image>(b, "Frame").GetGameObject();
        // A strip 6 wide down the left side of the upper part, so it marks the selected entry
        // without covering the icon, which starts at 14.
        b.selectionFrame->GetComponent<ui::Image>()->SetRect({0, 0}, {6, 90});
        b.selectionFrame->GetComponent<ui::Image>()->SetColor(ui::style::kAccent);
        b.icon = &ui::Create<ui::Image>(b, "Icon");
        b.icon->SetRect({14, 8}, {110, 74});
        b.nameText = &Text(b, "Name", "", {134, 8}, {180, 36}, ui::style::kSmallFontSize);
        b.equippedIndicator =
            &Text(b, "Equipped", "Driving", {134, 48}, {180, 30}, ui::style::kSmallFontSize).GetGameObject();
        b.equippedIndicator->GetComponent<ui::Label>()->SetColor(ui::style::kAccent);
        b.selectbutton = &Btn(b, "Select", "", {0, 0}, {330, 90});
        // The select button lies over the icon and texts with a fully transparent image, so a
        // click anywhere in the upper 90 selects the entry. The action buttons start below it and
        // keep their own clicks.
        b.selectbutton->GetGameObject().GetComponent<ui::Image>()->SetColor({0, 0, 0, 0});
        // Without actions the extra panel and its two buttons are not assigned here; that is the
        // case for the picker and the shop.
        if (withActions) {
            ui::Widget& extra = ui::Create<ui::Widget>(b, "Buttons");
            extra.SetRect({0, 94}, {330, 52});
            b.additionalButtonsPanel = &extra.GetGameObject();
            b.applyButton = &Btn(extra, "Equip", "Drive it", {8, 0}, {150, 52});
            b.discardButton = &Btn(extra, "Sell", "Sell", {172, 0}, {150, 52});
        }
        b.GetGameObject().SetName("Entry");
        return b;
    };
    return content;
}

ui::Image& Icon(ui::Widget& parent, const char* name, std::string sprite, vec2 pos, vec2 size) {
    ui::Image& image = ui::Create<ui::Image>(parent, name);
    image.SetSprite(std::move(sprite));
    image.SetRect(pos, size);
    return image;
}

// Soft money, hard money behind its coin, the level number on its badge. The values are
// left-aligned next to what names them, so "$ 1,234" reads as one amount and an empty
// amount (zero) leaves no stray number elsewhere in the bar.
void TopBar(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    ui::Panel& bar = ui::CreatePanel(canvas, "TopBar");
    bar.SetRect({-20, 16}, {520, 56}, {1, 0});
    // Takes the display by its concrete type and returns it as such, so the level display can be
    // given more fields below. Each display also goes into out.displays, which BuildMainMenu hands
    // to LobbyMode.
    auto addDisplay = [&](auto* display, const char* name, vec2 pos, vec2 size, ui::Align align) {
        display->text = &Text(bar, name, "", pos, size);
        display->text->SetAlignment(align);
        out.displays.push_back(display);
        return display;
    };
    // From left to right the bar holds money at 20 to 240, the coin at 250 to 286, hard money at
    // 294 to 444 and the level at 460 to 508, within a width of 520.
    addDisplay(bar.GetGameObject().AddComponent<SoftMoneyDisplay>(), "Money", {20, 8}, {220, 40}, ui::Align::Left);
    Icon(bar, "HardMoneyIcon", "gacha/dp", {250, 10}, {36, 36});
    addDisplay(bar.GetGameObject().AddComponent<HardMoneyDisplay>(), "HardMoney", {294, 8}, {150, 40}, ui::Align::Left);
    // Made before the level label, which covers the same spot, so the number draws on top of the
    // badge.
    ui::Image& badge = Icon(bar, "LevelBadge", "", {460, 4}, {48, 48});
    auto* level =
        addDisplay(bar.GetGameObject().AddComponent<LevelDisplay>(), "Level", {460, 8}, {48, 40}, ui::Align::Center);
    level->levelBackgroundImage = &badge;
    level->plLvlSpritesConfigSO = &c.plLvlSpritesConfigSo;
}

void BuildFirstCar(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    ui::Widget* panel = nullptr;
    auto& w = MakeWindow<FirstCarSelectionWindow>(canvas, "FirstCar", panel);
    w.carConfigSo = &c.carConfigSo;
    Text(*panel, "Title", "Choose your first car", {0, 90}, {600, 56}, ui::style::kTitleFontSize)
        .SetRect({0, 90}, {600, 56}, {0.5f, 0});
    w.nameConfigSo = &c.nameConfigSo;
    w.carNameText = &Text(*panel, "CarName", "", {0, -130}, {600, 50}, ui::style::kTitleFontSize * 0.8f);
    // Text placed the label from the default anchor; this repeats the position and size from the
    // bottom centre, where -130 puts it above the row of buttons at -40.
    w.carNameText->SetRect({0, -130}, {600, 50}, {0.5f, 1});
    w.previousButton = &Btn(*panel, "Previous", "<", {-260, -40}, {120, 72}, {0.5f, 1});
    w.selectButton = &Btn(*panel, "Select", "Take this car", {0, -40}, {300, 72}, {0.5f, 1});
    w.nextButton = &Btn(*panel, "Next", ">", {260, -40}, {120, 72}, {0.5f, 1});
    w.carStatsComparisonUI = &StatsPanel(*panel, c, {20, 100});
    out.firstCar = &w;
}

// The left column steps by 80: Garage at 120, Car shop at 200, Upgrade at 280 and Gacha at 360,
// each 64 high with a gap of 16. BuildChores later adds its button at 440.
void BuildLobby(ui::Canvas& canvas, MenuWindows& out) {
    ui::Widget* panel = nullptr;
    auto& w = MakeWindow<LobbyWindow>(canvas, "Lobby", panel);
    w.garageButton = &Btn(*panel, "Garage", "Garage", {24, 120});
    w.carShopButton = &Btn(*panel, "CarShop", "Car shop", {24, 200});
    w.partsUpgradeButton = &Btn(*panel, "PartsUpgrade", "Upgrade", {24, 280});
    w.gatchaButton = &Btn(*panel, "Gacha", "Gacha", {24, 360});
    w.mapButton = &Btn(*panel, "Race", "Race", {0, -40}, {300, 72}, {0.5f, 1});
    w.settingsButton = &Btn(*panel, "Settings", "Settings", {24, -40}, {220, 64}, {0, 1});
    w.playerNameButton = &Btn(*panel, "PlayerName", "", {24, 16}, {320, 64});
    // The player's name is shown in the button's own caption, looked up as the child called Text
    // that a created button has. The result is used unchecked, so this depends on that child name.
    w.playerNameText =
        w.playerNameButton->GetGameObject().GetTransform().Find("Text")->GetGameObject().GetComponent<ui::Label>();
    out.lobby = &w;
}

// A car-list window with a back button and the garage's entries.
template <typename W>
W& GarageListWindow(ui::Canvas& canvas, const ContentCatalogues& c, const char* name, bool withActions,
                    ui::Widget*& panel) {
    // W has to be a CarSelectWindow with a back button, since CarList fills in the list fields
    // through that base.
    auto& w = MakeWindow<W>(canvas, name, panel);
    w.backButton = &Btn(*panel, "Back", "Back", {20, 20}, {160, 60});
    CarList(*panel, c, w, CarSelectButton::IconType::Garage, withActions);
    return w;
}

void BuildGarage(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    ui::Widget* panel = nullptr;
    auto& w = GarageListWindow<GarageWindow>(canvas, c, "Garage", true, panel);
    w.nameConfigSo = &c.nameConfigSo;
    w.carCostsSo = &c.carCostsSo;
    w.carStatsComparisonUI = &StatsPanel(*panel, c, {960, 100});
    // PlaceDisplays indexes these three entries without a check, so they must exist before it
    // runs.
    w.displayModules.resize(3);
    for (int i = 0; i < 3; ++i) {
        // The columns start at 420, 700 and 980. Each is 250 wide, which leaves 30 between them
        // and keeps them to the right of the car list, which ends at 360.
        float x = 420.0f + 280.0f * static_cast<float>(i);
        auto& place = Btn(*panel, ("Place" + std::to_string(i)).c_str(), "Place car", {x, -110}, {250, 60}, {0, 1});
        // Place and drive buttons are appended in step, so entry i of both lists belongs to
        // displayModules[i], which PlaceDisplays puts on garage place i.
        w.placeButtons.push_back(place.GetGameObject().AddComponent<GaragePlaceButton>());
        auto& drive = Btn(*panel, ("Drive" + std::to_string(i)).c_str(), "Drive", {x, -40}, {250, 60}, {0, 1});
        w.placeApplyButtons.push_back(drive.GetGameObject().AddComponent<GaragePlaceButton>());
    }
    ui::Panel& dialog = ui::CreatePanel(canvas, "SellDialog");
    dialog.SetRect({0, 0}, {560, 240}, {0.5f, 0.5f});
    // The dialog logic is a plain object, not a component, so the scene does not own it. The
    // window gets a raw pointer below, and the shared pointer in the struct must be kept by
    // someone for as long as the garage exists.
    out.sellDialog = std::make_shared<ModalWindowBinary>();
    out.sellDialog->mainPanel = &dialog.GetGameObject();
    out.sellDialog->mainText = &Text(dialog, "Text", "", {20, 30}, {520, 80});
    out.sellDialog->confirmButton = &Btn(dialog, "Confirm", "Sell", {40, -30}, {220, 64}, {0, 1});
    out.sellDialog->cancelButtons.push_back(&Btn(dialog, "Cancel", "Keep", {-40, -30}, {220, 64}, {1, 1}));
    dialog.SetActive(false);
    w.discardConfirmModal = out.sellDialog.get();
    out.garage = &w;
}

// Must run after BuildGarage: it sets selectWindow on the garage window, which is where the garage
// finds its picker.
void BuildPicker(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    ui::Widget* panel = nullptr;
    auto& w = GarageListWindow<GarageCarSelectWindow>(canvas, c, "GaragePicker", false, panel);
    w.selectButton = &Btn(*panel, "Select", "Put in place", {0, -40}, {300, 72}, {0.5f, 1});
    out.picker = &w;
    out.garage->selectWindow = &w;
}

void BuildName(ui::Canvas& canvas, MenuWindows& out) {
    ui::Widget* panel = nullptr;
    auto& w = MakeWindow<NameEnterWindow>(canvas, "NameLobby", panel);
    w.backButton = &Btn(*panel, "Back", "Back", {20, 20}, {160, 60});
    w.inputField = &ui::CreateTextInput(*panel, "Input", "Your name");
    w.inputField->SetRect({0, -40}, {480, 64}, {0.5f, 0.5f});
    w.inputField->SetCharacterLimit(24);
    w.applyButton = &Btn(*panel, "Apply", "OK", {0, 60}, {220, 64}, {0.5f, 0.5f});
    // The lobby is registered with the same manager as this window, so the id can be resolved
    // there.
    w.nextWindowId = WindowID::Lobby;
    out.nameLobby = &w;
}

// The shop: the cars on offer with their prices, the one on the stand named over it, its stats.
void BuildShop(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    ui::Widget* panel = nullptr;
    auto& w = MakeWindow<CarShopWindow>(canvas, "CarShop", panel);
    w.backButton = &Btn(*panel, "Back", "Back", {20, 20}, {160, 60});
    CarList(*panel, c, w, CarSelectButton::IconType::Shop, false);
    // Wraps the blueprint that CarList has just set: the old function is copied into entry before
    // the field is overwritten, so the new one calls the plain version and not itself. It then
    // adds the price to the finished entry, in the same rectangle as the Equipped label.
    w.selectButtonBlueprint = [entry = w.selectButtonBlueprint, &c](ui::Widget& parent) -> CarSelectButton& {
        CarSelectButton& b = entry(parent);
        b.carCostsSo = &c.carCostsSo;
        b.priceText = &Text(b, "Price", "", {134, 48}, {180, 30}, ui::style::kSmallFontSize);
        return b;
    };
    w.nameConfigSo = &c.nameConfigSo;
    w.carCostsSo = &c.carCostsSo;
    w.carNameText = &Text(*panel, "CarName", "", {0, 30}, {600, 50}, ui::style::kTitleFontSize * 0.8f);
    w.carNameText->SetRect({0, 30}, {600, 50}, {0.5f, 0});
    w.carStatsComparisonUI = &StatsPanel(*panel, c, {960, 100});
    w.buyButton = &Btn(*panel, "Buy", "Buy", {-170, -40}, {300, 72}, {0.5f, 1});
    // Points at the label inside the button, so writing to this field changes what the button
    // says. The lease button is wired the same way.
    w.buyButtonText = w.buyButton->Caption();
    w.leaseButton = &Btn(*panel, "Lease", "Lease", {170, -40}, {300, 72}, {0.5f, 1});
    w.leaseButtonText = w.leaseButton->Caption();
    // The dialogs are attached to the holder and not to the main panel. They are made after the
    // panel, so they draw over the shop's widgets.
    ui::Widget& holder = *w.GetGameObject().GetComponent<ui::Widget>();
    BuildBinaryDialog(holder, w.buyConfirmModal, "BuyDialog", "Buy", "Cancel");
    BuildIntDialog(holder, w.leaseConfirmModal, "LeaseDialog", {"Lease"}, "Cancel");
    out.shop = &w;
}

void BuildUpgrade(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    out.upgrade = &BuildPartsUpgradeWindow(canvas, c);
    ui::Widget& panel = *out.upgrade->mainPanel->GetComponent<ui::Widget>();
    // Set lower than in the garage and shop: 460 plus the panel's height of 230 ends at 690,
    // inside the default window height of 720.
    out.upgrade->compartionUI = &StatsPanel(panel, c, {960, 460});
}

// The chores popup over everything, opened from its button among the lobby's.
void BuildChores(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    out.chores = &BuildDailyChoresPopup(canvas, c.dailyChoresSo);
    // The popup's open button becomes a child of the lobby panel, so it shows and hides with the
    // lobby. The rect is set after the move because it is measured in the new parent.
    out.chores->openButton->GetTransform().SetParent(&out.lobby->mainPanel->GetTransform(), false);
    out.chores->openButton->GetGameObject().SetName("Chores");
    out.chores->openButton->SetRect({24, 440}, {220, 64});
}

// Moves a popup's open button into the lobby's right-hand column at `y`.
void PlaceOnLobby(ui::Button& open, const MenuWindows& out, const char* name, float y) {
    // The right column uses the same step of 80 as the left one: Sale at 120, CarForAds at 200,
    // Shop at 280, SpecialOffer at 360 and MintsBattle at 440. The lobby has to be built before
    // any of these calls.
    open.GetTransform().SetParent(&out.lobby->mainPanel->GetTransform(), false);
    open.GetGameObject().SetName(name);
    open.SetRect({-24, y}, {220, 64}, {1, 0});
}

// The sale: the car of the sale, each level's product its price at that level's discount.
void BuildSale(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    // Each entry pairs a product id with the discount text shown for it, for example sale_car_2
    // with -40%. The text is not computed from a price, so the two must be changed together.
    const std::array<SaleOffer, 4> offers = {
        {{"sale_car_0", "0%"}, {"sale_car_1", "-20%"}, {"sale_car_2", "-40%"}, {"sale_car_3", "-60%"}}};
    out.sale = BuildSalePopup(canvas, c.dailyChoresSo, c.carIconsSo, c.nameConfigSo, "Nimbus", offers);
    PlaceOnLobby(*out.sale.popup->openButton, out, "Sale", 120);
}

void BuildCarForAds(ui::Canvas& canvas, const ContentCatalogues& c, MenuWindows& out) {
    out.carForAds = &BuildCarForAdsPopup(canvas, c.carIconsSo, c.nameConfigSo, "Hornet");
    PlaceOnLobby(*out.carForAds->openButton, out, "CarForAds", 200);
}

// The controller granting purchases, with the listener it switches on once the profile is loaded.
IAPController& BuildPurchaseController(engine::Scene& scene, const std::filesystem::path& contentDir) {
    auto* controller = scene.CreateObject("Purchases")->AddComponent<IAPController>();
    // Loaded before the popups are built, because the shop and the special offer are both given
    // these prizes.
    controller->prizes = LoadPrizeDictionary(contentDir / "catalogues" / "IAPPrizes.json");
    engine::GameObject* listener = scene.CreateObject("PurchaseListener");
    // Switched off before the component is added, so the listener is not active even briefly while
    // the controller is still unready.
    listener->SetActive(false);
    controller->listener = listener->AddComponent<engine::PurchaseListener>();
    return *controller;
}

void ListenAll(IAPController& controller, const std::vector<engine::PurchaseButton*>& buttons) {
    for (engine::PurchaseButton* b : buttons) {
        // Null entries are skipped, so a list may contain gaps for buttons that were not made.
        if (b) controller.Listen(*b);
    }
}

}  // namespace

void BuildPurchaseWindows(engine::Scene& scene, MenuWindows& out, const ContentCatalogues& c,
                          const std::filesystem::path& contentDir) {
    // The service is shared by the whole program and outlasts the scene, so a second menu finds it
    // initialized and keeps its catalogue and store. The dialog and controller below are made anew
    // for each scene.
    if (!engine::PurchaseService::IsInitialized()) {
        engine::PurchaseService::Initialize(engine::ProductCatalogue::Load(contentDir / "catalogues" / "Products.json"),
                                            std::make_unique<engine::LocalStore>());
    }
    engine::LocalStoreDialog::Create(scene);
    IAPController& controller = BuildPurchaseController(scene, contentDir);
    out.iapController = &controller;

    IAPShopParts shop = BuildIAPShopPopup(*out.canvas, controller.prizes);
    out.iapShop = shop.popup;
    ListenAll(controller, shop.purchaseButtons);
    ui::Widget& lobby = *out.lobby->mainPanel->GetComponent<ui::Widget>();
    ui::Button& lobbyShop = Btn(lobby, "Shop", "Shop", {0, 0});
    // Replaces the {0, 0} given at creation with the button's slot in the right column.
    PlaceOnLobby(lobbyShop, out, "Shop", 280);
    // Beside the top bar's money, left of it.
    ui::Button& barShop = Btn(*out.canvas->Find("TopBar"), "Shop", "+ DP", {-112, 0}, {100, 56});
    // The shop popup takes a list of open buttons, so both the lobby's and the top bar's bring it
    // up.
    out.iapShop->openButtons = {&lobbyShop, &barShop};

    SpecialOfferParts offer =
        BuildSpecialOfferWindow(*out.canvas, DefaultSpecialOfferProducts(), controller.prizes, c.nameConfigSo);
    out.specialOffer = offer.window;
    ListenAll(controller, offer.purchaseButtons);
    ui::Button& offerOpen = Btn(lobby, "SpecialOffer", "Special offer", {0, 0});
    PlaceOnLobby(offerOpen, out, "SpecialOffer", 360);
    out.specialOffer->openButton = &offerOpen;

    out.mintsBattle = &BuildMintsBattleWindow(*out.canvas, DefaultMintsBattlePrizes());
    ui::Button& mintsOpen = Btn(lobby, "MintsBattle", "Mints battle", {0, 0});
    PlaceOnLobby(mintsOpen, out, "MintsBattle", 440);
    out.mintsBattle->openButton = &mintsOpen;

    // The sale popup was built by BuildMenuWindows, before a controller existed, so its purchase
    // buttons are connected only here.
    ListenAll(controller, out.sale.purchaseButtons);
}

// The lobby comes before the chores, the sale and the car for ads, which put their open buttons on
// its panel, and the garage comes before the picker that is attached to it.
MenuWindows BuildMenuWindows(engine::Scene& scene, const ContentCatalogues& c) {
    MenuWindows out;
    out.canvas = &ui::CreateCanvas(scene, "Menu");
    // Created first, so the windows and their buttons lie above it. Its image is fully
    // transparent, which leaves the car behind it visible while the area takes drags for the
    // turntable.
    ui::TouchDragArea& turntable = ui::Create<ui::TouchDragArea>(*out.canvas, "Turntable");
    turntable.SetRect({0, 0}, {560, 420}, {0.5f, 0.5f});
    turntable.SetColor({0, 0, 0, 0});
    out.turntable = &turntable;
    BuildFirstCar(*out.canvas, c, out);
    BuildLobby(*out.canvas, out);
    BuildGarage(*out.canvas, c, out);
    BuildPicker(*out.canvas, c, out);
    BuildName(*out.canvas, out);
    out.settings = &BuildSettingsWindow(*out.canvas);
    out.trackChoice = BuildTrackChoiceWindows(*out.canvas, c);
    BuildShop(*out.canvas, c, out);
    BuildUpgrade(*out.canvas, c, out);
    out.gacha = BuildGachaWindows(*out.canvas, c);
    // Built after the windows above so that it draws over them. BuildPurchaseWindows later finds
    // it by the name TopBar to place its shop button.
    TopBar(*out.canvas, c, out);
    BuildChores(*out.canvas, c, out);
    BuildSale(*out.canvas, c, out);
    BuildCarForAds(*out.canvas, c, out);
    // The sale dialog draws over the garage.
    out.sellDialog->mainPanel->GetTransform().SetParent(&out.canvas->GetTransform(), false);
    return out;
}

}  // namespace baton
