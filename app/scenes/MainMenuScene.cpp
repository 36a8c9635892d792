/*
 * Assembles the menu scene from run-wide services, a world of stands and camera spots, music,
 * windows and two window managers that LobbyMode is given. BuildMenuWindows and
 * BuildPurchaseWindows fill one MenuWindows struct, and the helpers here join its windows to the
 * stands and spots of the MenuWorld. Windows must exist before they are registered, and the
 * purchase windows need the lobby that the first call makes. RegisterMenuScenes only hands over
 * builders, which do their work when a scene is loaded.
 */
#include "app/scenes/MainMenuScene.h"

#include <memory>

#include "app/scenes/LoadingScene.h"
#include "app/scenes/MenuWindows.h"
#include "app/scenes/MenuWorld.h"
#include "data/AnalyticsHelper.h"
#include "data/ContentCatalogues.h"
#include "live/DailyChoresPopup.h"
#include "live/GachaMainWindow.h"
#include "live/GachaPrizesWindow.h"
#include "live/GachaSpinWindow.h"
#include "live/ads/AdsController.h"
#include "live/ads/CarForAdsPopup.h"
#include "live/iap/IAPShopPopup.h"
#include "live/offers/MintsBattleWindow.h"
#include "live/offers/SpecialOfferWindow.h"
#include "live/sale/SalePopupWindow.h"
#include "menus/CarMenuRotate.h"
#include "menus/CarShopWindow.h"
#include "menus/FirstCarSelectionWindow.h"
#include "menus/GarageCarSelectWindow.h"
#include "menus/GarageWindow.h"
#include "menus/LobbyWindow.h"
#include "menus/NameEnterWindow.h"
#include "menus/PartsUpgradeWindow.h"
#include "menus/SettingsWindow.h"
#include "menus/UIDragZone.h"
#include "menus/framework/WindowCameraModule.h"
#include "menus/framework/WindowManager.h"
#include "platform/ads/LocalAdsNetwork.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Scene.h"
#include "platform/services/AdsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "race/LobbyMode.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/audio/MusicLibrary.h"

namespace baton {

namespace {

// Keeps what the scene's wiring subscribed (the turntable follows the window
// on screen; the developer buttons) for the scene's lifetime.
class MenuWiring : public engine::Component {
public:
    std::vector<engine::Subscription> subscriptions;
    // The MenuWindows struct is gone once BuildMainMenu returns and the garage window holds only a
    // raw pointer to this dialog, so the shared pointer here keeps it alive.
    std::shared_ptr<ModalWindowBinary> sellDialog;
};

// Gives each car display the stand its car appears on. The first-car choice, lobby, shop and
// upgrade screen share the lobby stand; the garage and its picker share the garage stand. The
// three garage places need displayModules to hold three entries already, which BuildGarage sees
// to.
void PlaceDisplays(const MenuWindows& ui, const MenuWorld& w, const ContentCatalogues& c) {
    const std::pair<DisplayCarModule*, engine::GameObject*> displays[] = {
        {&ui.firstCar->displayCarModule, w.lobbyStand},     {&ui.lobby->displayCarModule, w.lobbyStand},
        {&ui.garage->displayCarModule, w.garageStand},      {&ui.picker->displayCarModule, w.garageStand},
        {&ui.garage->displayModules[0], w.garagePlaces[0]}, {&ui.garage->displayModules[1], w.garagePlaces[1]},
        {&ui.garage->displayModules[2], w.garagePlaces[2]}, {&ui.shop->displayCarModule, w.lobbyStand},
        {&ui.upgrade->displayCarModule, w.lobbyStand}};
    for (const auto& [module, stand] : displays) {
        module->placeholder = stand;
        module->templatesConfigs = &c.carConfigSo;
    }
    ui.firstCar->positiveIDsFilter.clear();
    // Lets through the first three cars of the catalogue: with five cars, those at 0, 1 and 2;
    // with two, both; with none, the filter stays empty.
    for (size_t i = 0; i < c.carConfigSo.carConfigs.size() && i < 3; ++i) {
        ui.firstCar->positiveIDsFilter.push_back(c.carConfigSo.carConfigs[i].id);
    }
}

// Ties a camera target to four windows of the main manager, keyed by window id. The other windows
// get no entry here.
void CameraSpots(engine::GameObject& host, WindowManager& wm, const MenuWorld& w) {
    auto* cams = host.AddComponent<WindowCameraModule>();
    cams->windowManagers = {&wm};
    cams->cam = w.camera;
    const std::pair<WindowID, engine::GameObject*> spots[] = {{WindowID::FirstCarSelection, w.firstCarSpot},
                                                              {WindowID::Lobby, w.lobbySpot},
                                                              {WindowID::Garage, w.garageSpot},
                                                              {WindowID::GarageCarSelect, w.pickerSpot}};
    for (const auto& [id, spot] : spots) {
        MoveCameraOptions o;
        o.target = spot;
        cams->moveCameraOptions.Add(id, o);
    }
}

// Lets one drag area serve both stands. Each stand gets its own rotator and the zone starts on the
// lobby's; every window the main manager opens then picks the target again, so Garage or
// GarageCarSelect switches to the garage stand and Lobby switches back. Popups belong to the other
// manager and leave the target as it is.
void Turntable(MenuWiring& wiring, WindowManager& wm, const MenuWindows& ui, const MenuWorld& w) {
    auto* lobbyTurn = w.lobbyStand->AddComponent<CarMenuRotate>();
    auto* garageTurn = w.garageStand->AddComponent<CarMenuRotate>();
    auto* zone = ui.turntable->GetGameObject().AddComponent<UIDragZone>();
    zone->menuRotate = lobbyTurn;
    // The handler holds raw pointers to components of this scene, so its subscription is kept in
    // MenuWiring, which belongs to the same scene.
    wiring.subscriptions.push_back(wm.EOnOpen.Subscribe([zone, lobbyTurn, garageTurn](WindowID id) {
        bool garage = id == WindowID::Garage || id == WindowID::GarageCarSelect;
        zone->menuRotate = garage ? static_cast<MenuRotate*>(garageTurn) : lobbyTurn;
    }));
}

void DeveloperPanel(MenuWiring& wiring, engine::ui::Canvas& canvas, LobbyMode& lobby) {
    if (!engine::DeveloperMode()) return;
    namespace ui = engine::ui;
    ui::Widget& panel = ui::Create<ui::Widget>(canvas, "Developer");
    // The height fits five commands at a step of 76: buttons 64 high with 12 between them,
    // starting at 0, 76, 152, 228 and 304. Another command needs a taller panel.
    panel.SetRect({-20, 90}, {240, 380}, {1, 0});
    const std::pair<const char*, void (LobbyMode::*)()> commands[] = {{"Money", &LobbyMode::GetTestMoney},
                                                                      {"HardMoney", &LobbyMode::GetTestHardMoney},
                                                                      {"Mints", &LobbyMode::GetTestMints},
                                                                      {"Xp", &LobbyMode::AddTestXp},
                                                                      {"ResetSave", &LobbyMode::ResetSave}};
    float y = 0;
    for (const auto& [name, command] : commands) {
        ui::Button& b = ui::CreateButton(panel, name, name);
        b.SetRect({0, y}, {240, 64});
        // A structured binding cannot be captured directly before C++20, so command = command
        // copies the method pointer into the handler. The lobby is captured by reference and sits
        // on the same object as the wiring.
        wiring.subscriptions.push_back(b.OnClick.Subscribe([&lobby, command = command] { (lobby.*command)(); }));
        y += 76;
    }
}

// The analytics facade and the ads controller live for the whole run: the first menu's copies
// stay, later menus' copies remove themselves. Without a real ads network installed, the local
// one shows the videos.
void AddRunServices(engine::Scene& scene) {
    // A network set earlier is kept, so building the menu again does not replace the one in use.
    if (!engine::AdsService::Network()) engine::AdsService::SetNetwork(std::make_unique<engine::LocalAdsNetwork>());
    scene.CreateObject("Analytics")->AddComponent<AnalyticsHelper>();
    scene.CreateObject("AdsController")->AddComponent<AdsController>();
}

}  // namespace

void BuildMainMenu(engine::Scene& scene, const ContentCatalogues& c, const std::filesystem::path& contentDir) {
    AddRunServices(scene);
    MenuWorld world = BuildMenuWorld(scene, contentDir / "models");
    AddMusicPlayer(scene, contentDir / "music");
    engine::GameObject* services = scene.CreateObject("MenuServices");
    auto* resources = services->AddComponent<CarResourceManager>();
    resources->carResourcesHolder = &c.carResourcesSo;
    // The asset store is reached through the camera: its parent must be the object carrying the
    // AssetStoreHost, because the lookup is dereferenced at once. BuildMenuWorld therefore has to
    // run first.
    resources->store =
        world.camera->GetTransform().Parent()->GetGameObject().GetComponent<engine::AssetStoreHost>()->Store();
    MenuWindows ui = BuildMenuWindows(scene, c);
    // Fills in the shop, special offer and mints battle, whose pointers are dereferenced when the
    // popups are registered below, so it cannot move after that.
    BuildPurchaseWindows(scene, ui, c, contentDir);
    PlaceDisplays(ui, world, c);
    auto* wiring = services->AddComponent<MenuWiring>();
    wiring->sellDialog = ui.sellDialog;
    auto* main = scene.CreateObject("MainWindows")->AddComponent<WindowManager>();
    main->Register(WindowID::FirstCarSelection, *ui.firstCar);
    main->Register(WindowID::Lobby, *ui.lobby);
    main->Register(WindowID::Garage, *ui.garage);
    main->Register(WindowID::GarageCarSelect, *ui.picker);
    main->Register(WindowID::PlayerNameEnterLobby, *ui.nameLobby);
    main->Register(WindowID::Settings, *ui.settings);
    RegisterTrackChoiceWindows(*main, ui.trackChoice);
    main->Register(WindowID::CarShop, *ui.shop);
    main->Register(WindowID::PartsUpgrade, *ui.upgrade);
    main->Register(WindowID::GachaMain, *ui.gacha.main);
    main->Register(WindowID::GachaSpin, *ui.gacha.spin);
    main->Register(WindowID::GachaPrizes, *ui.gacha.prizes);
    auto* popups = scene.CreateObject("Popups")->AddComponent<WindowManager>();
    popups->Register(WindowID::DailyChores, *ui.chores);
    popups->Register(WindowID::SalePopup, *ui.sale.popup);
    popups->Register(WindowID::CarForAds, *ui.carForAds);
    popups->Register(WindowID::IAPShop, *ui.iapShop);
    popups->Register(WindowID::SpecialOffer, *ui.specialOffer);
    popups->Register(WindowID::MintsBattle, *ui.mintsBattle);
    auto* lobby = services->AddComponent<LobbyMode>();
    lobby->windowManager = main;
    lobby->popupWindowManager = popups;
    lobby->valueDisplays = ui.displays;
    CameraSpots(*services, *main, world);
    Turntable(*wiring, *main, ui, world);
    DeveloperPanel(*wiring, *ui.canvas, *lobby);
}

void RegisterMenuScenes(engine::SceneManager& scenes, const SceneContext& context) {
    auto catalogues = CataloguesOf(context);
    std::filesystem::path contentDir = context.contentDir;
    // The builder can run after this function has returned, so it captures copies of the catalogue
    // handle and the folder instead of referring to the context.
    scenes.RegisterScene(std::string(kMainMenuSceneName), [catalogues, contentDir](engine::Scene& scene) {
        BuildMainMenu(scene, *catalogues, contentDir);
    });
    scenes.RegisterScene(std::string(kLoadingSceneName), [](engine::Scene& scene) { BuildLoadingScene(scene); });
}

}  // namespace baton
