/*
 * Builds the widget trees of the race-mode window and the three track-choice windows, and
 * registers them under their ids. The designer tables at the top decide which tracks a window
 * offers, and TrackRow turns them into cards whose pictures are painted in code. The builders only
 * create widgets and fill in the windows' pointers; texts such as the map name, and the lock
 * state, appear when the windows' Init runs later. Build first and register afterwards, since
 * registration dereferences all four windows.
 */
#include "race/choice/TrackChoiceWindows.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/common.hpp>

#include "data/ContentCatalogues.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "race/SceneLoader.h"
#include "race/choice/MapSelectArcadeWindow.h"
#include "race/choice/MapSelectStuntWindow.h"
#include "race/choice/RaceModeWindow.h"
#include "race/choice/TrackButton.h"

namespace baton {

namespace {

namespace ui = engine::ui;
using glm::vec2;

// ---- designer data ------------------------------------------------------------------------

/// A track a window offers, and whether it is open before the player has unlocked it.
struct TrackOffer {
    // One id serves as the card's object name, the key in the map catalogue, the suffix of the
    // sprite name and the scene to load, so it has to match in all of these.
    const char* mapId;
    // When false, the card falls back on the player's profile to decide whether it is open.
    bool unlockByDefault;
};

// The online races open one map after the other; arcade offers every online map at once.
const std::vector<TrackOffer> kStandardTracks = {
    {"Harbor", true}, {"Canyon", false}, {"Airfield", false}, {"Coastline", false}, {"Summit", false}};
const std::vector<TrackOffer> kArcadeTracks = {
    {"Harbor", true}, {"Canyon", true}, {"Airfield", true}, {"Coastline", true}, {"Summit", true}};
const std::vector<TrackOffer> kStuntTracks = {{"Stunt_LongJump", true}, {"Stunt_Bowling", true}, {"Stunt_Darts", true}};

/// The colours of a track's picture: the ground around the road and the sky over it.
struct TrackLook {
    const char* mapId;
    ui::Color ground;
    ui::Color sky;
};

constexpr ui::Color kDaySky{0.45f, 0.65f, 0.92f, 1.0f};
// Looked up by id, so the order is free. A track without an entry still gets a picture, in the
// fallback colours of TrackPicture.
const TrackLook kLooks[] = {
    {"Harbor", {0.30f, 0.42f, 0.55f, 1.0f}, kDaySky},
    {"Canyon", {0.70f, 0.36f, 0.22f, 1.0f}, {0.92f, 0.70f, 0.50f, 1.0f}},
    {"Airfield", {0.45f, 0.56f, 0.28f, 1.0f}, kDaySky},
    {"Coastline", {0.86f, 0.76f, 0.52f, 1.0f}, {0.40f, 0.72f, 0.90f, 1.0f}},
    {"Summit", {0.88f, 0.90f, 0.95f, 1.0f}, {0.55f, 0.70f, 0.95f, 1.0f}},
    {"Stunt_LongJump", {0.95f, 0.60f, 0.20f, 1.0f}, kDaySky},
    {"Stunt_Bowling", {0.55f, 0.35f, 0.75f, 1.0f}, kDaySky},
    {"Stunt_Darts", {0.20f, 0.60f, 0.60f, 1.0f}, kDaySky},
};

// The offsets inside TrackCard are written for this size: the icon takes 12 + 196 + 12 = 220
// across and the labels 8 + 204 + 8 = 220. Changing the width means changing those too.
constexpr vec2 kCardSize{220.0f, 250.0f};
constexpr float kCardGap = 20.0f;

// ---- pictures -------------------------------------------------------------------------------

/// A small picture of a road running to the horizon in the track's colours, registered once as
/// the sprite "tracks/<mapId>".
std::string TrackPicture(const std::string& mapId) {
    const std::string name = "tracks/" + mapId;
    auto& sprites = ui::SpriteRegistry::Instance();
    // Harbor and the other online tracks appear in both the standard and the arcade window; the
    // second card reuses the sprite painted for the first.
    if (sprites.Has(name)) return name;
    // The comparison is by content, since one side is a std::string.
    const auto* look =
        std::find_if(std::begin(kLooks), std::end(kLooks), [&](const TrackLook& l) { return l.mapId == mapId; });
    // Kept as a named local because the reference below may bind to it for the rest of the
    // function.
    const TrackLook fallback{"", ui::style::kTrack, kDaySky};
    const TrackLook& colours = look == std::end(kLooks) ? fallback : *look;
    constexpr int kW = 64, kH = 40, kHorizon = 15;
    const ui::Color road{0.33f, 0.34f, 0.37f, 1.0f};
    std::vector<unsigned char> rgba;
    // 64 * 40 pixels of four bytes each make 10240 bytes, the amount the loops push.
    rgba.reserve(kW * kH * 4);
    for (int y = 0; y < kH; ++y) {
        // Runs from 0 at row 15 to 24 / 25 = 0.96 at the bottom row 39. It is negative above the
        // horizon, where the sky branch is taken before the road width is used.
        const float depth = static_cast<float>(y - kHorizon) / (kH - kHorizon);  // 0 at the horizon
        // Half the road's width in pixels: 1 at the horizon and 1 + 0.96 * 22, about 22.1, at the
        // bottom, which gives the perspective.
        const float halfRoad = 1.0f + depth * 22.0f;
        for (int x = 0; x < kW; ++x) {
            // Measured from the pixel's centre, so the picture is symmetrical: columns 31 and 32
            // both lie 0.5 from the middle, and they are the only ones within the 0.8 of the
            // centre line.
            const float across = std::abs(static_cast<float>(x) + 0.5f - kW * 0.5f);
            ui::Color c = colours.ground;
            // The order of the tests matters: sky hides the road above the horizon, and the dash
            // is tested before the road, which would otherwise paint over it.
            if (y < kHorizon) {
                // Pure sky colour at the top, blended towards white further down: row 14 is 14 /
                // 15 * 0.5, about 47 percent white.
                c = glm::mix(colours.sky, ui::Color(1.0f), static_cast<float>(y) / kHorizon * 0.5f);
            } else if (across < 0.8f && (y / 3) % 2 == 0) {
                // Dashes are three rows long with gaps of three: rows 15 to 17 give 5, odd, so
                // road; rows 18 to 20 give 6, even, so a dash.
                c = ui::style::kText;  // the dashed centre line
            } else if (across < halfRoad) {
                c = road;
            }
            // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.45 becomes 114.75,
            // then 115. Channels must lie within 0 to 1 to fit a byte.
            for (int i = 0; i < 4; ++i) rgba.push_back(static_cast<unsigned char>(c[i] * 255.0f + 0.5f));
        }
    }
    sprites.Add(name, {kW, kH}, std::move(rgba));
    return name;
}

// ---- widgets --------------------------------------------------------------------------------

ui::Label& Text(ui::Widget& parent, const char* name, std::string text, vec2 pos, vec2 size, float font,
                vec2 anchor = {0, 0}) {
    ui::Label& label = ui::CreateLabel(parent, name, std::move(text), font);
    label.SetRect(pos, size, anchor);
    return label;
}

ui::Button& MakeButton(ui::Widget& parent, const char* name, const char* caption, vec2 pos, vec2 size, vec2 anchor) {
    ui::Button& button = ui::CreateButton(parent, name, caption);
    button.SetRect(pos, size, anchor);
    return button;
}

/// An image that only decorates: pointers go through it to the button below.
ui::Image& Decoration(ui::Widget& parent, const char* name, vec2 pos, vec2 size, ui::Color color) {
    ui::Image& image = ui::Create<ui::Image>(parent, name);
    image.SetRect(pos, size);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

/// A bar track with a horizontally filling child "Fill", empty.
ui::Image& ProgressBar(ui::Widget& parent, vec2 pos, vec2 size, vec2 anchor = {0, 0}) {
    ui::Image& track = ui::Create<ui::Image>(parent, "Bar");
    track.SetRect(pos, size, anchor);
    track.SetColor(ui::style::kTrack);
    // Half the height rounds the ends fully: a bar 18 high gets a radius of 9. The fill below uses
    // the same radius to match its track.
    track.SetCornerRadius(size.y * 0.5f);
    ui::Image& fill = ui::Create<ui::Image>(track, "Fill");
    fill.Stretch();
    fill.SetColor(ui::style::kAccent);
    fill.SetCornerRadius(size.y * 0.5f);
    fill.SetFillMethod(ui::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    // The fill is returned rather than the track, because its fill amount is what SearchProgress
    // and the scene loader's field need to reach.
    return fill;
}

/// A window component on an always-active holder named `name`, its main panel "Panel" hidden,
/// with a title and a back button.
template <class W>
W& WindowWithPanel(ui::Canvas& canvas, const char* name, const char* title, ui::Widget*& panel) {
    ui::Widget& holder = CreateArea(canvas, name);
    // The component goes on the holder, not on the panel, so hiding the panel leaves the window's
    // own object active.
    W& window = *holder.GetGameObject().AddComponent<W>();
    // Handed back through the reference so that the caller can add its own widgets beside the
    // title and back button.
    panel = &CreateArea(holder, "Panel");
    panel->SetActive(false);
    window.mainPanel = &panel->GetGameObject();
    window.backButton = &MakeButton(*panel, "Back", "Back", {20, 20}, {160, 60}, {0, 0});
    // Beside the back button: the top bar holds the right of the screen.
    Text(*panel, "Title", title, {200, 20}, {520, 60}, ui::style::kTitleFontSize).SetAlignment(ui::Align::Left);
    return window;
}

std::string TrackInfo(const MapConfig* map, bool stunt) {
    // A map the catalogue lacks gives an empty line, for stunt events as well, since this test
    // comes first.
    if (!map) return "";
    if (stunt) return "Stunt event";
    static const char* const kModes[] = {"teleport relay", "airplane relay", "two-way relay"};
    // Keeps the index inside kModes whatever number the config holds: a value of 5 would read as
    // 2. With 3 laps and mode 0 the line is "3 laps, teleport relay".
    const int mode = std::clamp(static_cast<int>(map->carSwitchMode), 0, 2);
    return std::to_string(map->lapsCount) + " laps, " + kModes[mode];
}

// Creates a card and points its TrackButton at the widgets. The name and condition labels start
// empty and the icon untinted by the lock, because TrackButton::Init writes them once the window
// is initialised.
TrackButton& TrackCard(ui::Widget& row, const TrackOffer& offer, const ContentCatalogues& c, vec2 pos, bool stunt) {
    ui::Button& card = ui::Create<ui::Button>(row, offer.mapId);
    card.SetRect(pos, kCardSize);
    card.SetColor(ui::style::kPanel);
    card.SetCornerRadius(ui::style::kCornerRadius);
    // Has to share the object with the Button, as TrackButton::Init looks for the button on its
    // own object.
    auto& track = *card.GetGameObject().AddComponent<TrackButton>();
    track.mapId = offer.mapId;
    track.unlockByDefault = offer.unlockByDefault;
    // Only the address is kept, so the catalogues must outlive the cards.
    track.mapConfigsSo = &c.mapConfigsSo;
    track.iconImage = &Decoration(card, "Icon", {12, 12}, {196, 122}, ui::style::kText);
    track.iconImage->SetSprite(TrackPicture(offer.mapId));
    track.iconImage->SetCornerRadius(10);
    track.mapNameTxt = &Text(card, "Name", "", {8, 142}, {204, 36}, ui::style::kSmallFontSize * 1.1f);
    Text(card, "Info", TrackInfo(c.mapConfigsSo.mapConfigs.TryGetValue(offer.mapId), stunt), {8, 180}, {204, 28},
         ui::style::kSmallFontSize * 0.8f)
        .SetColor(ui::style::kTextMuted);
    ui::Image& lock = Decoration(card, "Lock", {12, 12}, {196, 122}, {0.0f, 0.0f, 0.0f, 0.55f});
    lock.SetCornerRadius(10);
    Text(lock, "Text", "LOCKED", {0, 0}, {196, 122}, ui::style::kFontSize);
    // The marker is the dark cover over the icon, and the LOCKED text is its child, so switching
    // this one object shows or hides both.
    track.lockMarker = &lock.GetGameObject();
    track.unlockConditionTxt = &Text(card, "Condition", "", {8, 210}, {204, 28}, ui::style::kSmallFontSize * 0.8f);
    track.unlockConditionTxt->SetColor(ui::style::kAccent);
    // A strip along the lower edge: it starts at 250 - 8 = 242 and is 8 high, ending exactly at
    // the card's border.
    track.seletionIdicator =
        &Decoration(card, "Selected", {0, kCardSize.y - 8}, {kCardSize.x, 8}, ui::style::kAccent).GetGameObject();
    return track;
}

/// A centred row of track cards named "Tracks".
std::vector<TrackButton*> TrackRow(ui::Widget& panel, const std::vector<TrackOffer>& offers, const ContentCatalogues& c,
                                   bool stunt) {
    // Gaps lie only between cards: five tracks need 5 * 220 + 4 * 20 = 1180, three need 700. The
    // offers must not be empty, as size() - 1 is unsigned and would wrap round.
    const float width = offers.size() * kCardSize.x + (offers.size() - 1) * kCardGap;
    ui::Widget& row = ui::Create<ui::Widget>(panel, "Tracks");
    row.SetRect({0, -20}, {width, kCardSize.y}, {0.5f, 0.5f});
    std::vector<TrackButton*> tracks;
    for (size_t i = 0; i < offers.size(); ++i) {
        // Cards start every 240 units: 0, 240, 480, 720 and 960 for five tracks, so the last ends
        // at 1180, the row's width.
        tracks.push_back(&TrackCard(row, offers[i], c, {i * (kCardSize.x + kCardGap), 0}, stunt));
    }
    return tracks;
}

ui::Button& StartButton(ui::Widget& panel) {
    return MakeButton(panel, "Start", "Start", {0, -40}, {300, 72}, {0.5f, 1});
}

/// The waiting popup of an online track choice: a dimmed screen with a dialog showing the
/// players in the room, the search's status and progress, and the button that cancels.
void WaitPopup(ui::Widget& holder, MapSelectStandardWindow& w) {
    ui::Image& dim = ui::Create<ui::Image>(holder, "WaitPopup");
    dim.Stretch();
    dim.SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    ui::Panel& dialog = ui::CreatePanel(dim, "Dialog");
    dialog.SetRect({0, 0}, {600, 330}, {0.5f, 0.5f});
    dialog.SetColor({ui::style::kPanel.r, ui::style::kPanel.g, ui::style::kPanel.b, 1.0f});  // nothing shows through
    Text(dialog, "Title", "Finding a race", {0, 20}, {600, 56}, ui::style::kTitleFontSize * 0.8f, {0.5f, 0});
    Text(dialog, "PlayersCaption", "Players in the room", {40, 96}, {380, 44}, ui::style::kFontSize)
        .SetAlignment(ui::Align::Left);
    w.waitForPlayersPopup.mainText = &Text(dialog, "Players", "0", {440, 92}, {120, 52}, ui::style::kTitleFontSize);
    w.waitForPlayersPopup.mainText->SetAlignment(ui::Align::Right);
    w.waitForPlayersPopup.mainText->SetColor(ui::style::kAccent);
    w.progress.status = &Text(dialog, "Status", "", {40, 150}, {520, 36}, ui::style::kSmallFontSize);
    w.progress.status->SetColor(ui::style::kTextMuted);
    w.progress.bar = &ProgressBar(dialog, {40, 196}, {520, 18});
    // The popup's confirm slot holds the Cancel button here, so confirming this popup means giving
    // up the search.
    w.waitForPlayersPopup.confirmButton = &MakeButton(dialog, "Cancel", "Cancel", {0, -28}, {260, 64}, {0.5f, 1});
    // The dimmed screen is the popup's panel, and the dialog is its child, so they appear and
    // vanish together.
    w.waitForPlayersPopup.mainPanel = &dim.GetGameObject();
    dim.SetActive(false);
}

// Builds a window for online races. W has to be MapSelectStandardWindow or derive from it, because
// WaitPopup takes the window as that type.
template <class W>
W& OnlineWindow(ui::Canvas& canvas, const char* name, const char* title, const std::vector<TrackOffer>& offers,
                const ContentCatalogues& c) {
    ui::Widget* panel = nullptr;
    W& w = WindowWithPanel<W>(canvas, name, title, panel);
    w.mapConfigsSo = &c.mapConfigsSo;
    w.carConfigSo = &c.carConfigSo;
    w.trackButtons = TrackRow(*panel, offers, c, false);
    w.statusText = &Text(*panel, "Status", "", {0, -130}, {800, 40}, ui::style::kSmallFontSize, {0.5f, 1});
    w.statusText->SetColor(ui::style::kTextMuted);
    w.startButton = &StartButton(*panel);
    // The panel's parent is the holder, which makes the popup a sibling of the panel: hiding the
    // panel does not hide the popup.
    WaitPopup(*panel->ParentWidget(), w);
    return w;
}

/// The overlay shown while a stunt track loads, on its own canvas over everything, hidden; the
/// loader on the stunt window fills its bar and fades it.
void StuntLoading(ui::Canvas& menu, MapSelectStuntWindow& w) {
    // Created in the menu's own scene, so the overlay belongs to the same scene as the window that
    // raises it.
    ui::Canvas& canvas = ui::CreateCanvas(*menu.GetGameObject().GetScene(), "TrackLoading", 100);
    ui::Image& overlay = ui::Create<ui::Image>(canvas, "Overlay");
    overlay.Stretch();
    overlay.SetColor({0.05f, 0.07f, 0.11f, 1.0f});
    Text(overlay, "Title", "Loading the event", {0, -60}, {700, 70}, ui::style::kTitleFontSize, {0.5f, 0.5f});
    // Sits on the window's holder rather than on the overlay, so the loader's object is active
    // even while the overlay is hidden.
    auto* loader = w.GetGameObject().AddComponent<SceneLoader>();
    loader->loadingFill = &ProgressBar(overlay, {0, 20}, {640, 24}, {0.5f, 0.5f});
    loader->loadingPercent = &Text(overlay, "Percent", "", {0, 70}, {200, 40}, ui::style::kFontSize, {0.5f, 0.5f});
    // The group is on the overlay object itself: MapSelectStuntWindow::StartMap sets its alpha and
    // activates that same object through this pointer.
    loader->fadeGroup = overlay.GetGameObject().AddComponent<ui::CanvasGroup>();
    overlay.SetActive(false);
    w.sceneLoader = loader;
}

RaceModeWindow& BuildRaceMode(ui::Canvas& canvas) {
    ui::Widget* panel = nullptr;
    auto& w = WindowWithPanel<RaceModeWindow>(canvas, "RaceMode", "Choose a race", panel);
    // Each row carries the address of the window's button field, so the loop can create a button
    // and store it in the right place. The loop's bound of 3 must follow the number of rows.
    const struct {
        const char* name;
        const char* caption;
        const char* detail;
        engine::ui::Button** button;
    } modes[] = {{"Standard", "Online race", "Relay races against\nup to seven players", &w.standardButton},
                 {"Arcade", "Arcade", "Online, every track open", &w.arcadeButton},
                 {"Stunt", "Stunts", "Long jump, bowling\nand darts", &w.stuntButton}};
    for (int i = 0; i < 3; ++i) {
        // The offsets are -340, 0 and 340 from the centre; with buttons 300 wide this leaves gaps
        // of 40.
        ui::Button& b =
            MakeButton(*panel, modes[i].name, modes[i].caption, {(i - 1) * 340.0f, 0}, {300, 200}, {0.5f, 0.5f});
        // Moves the caption to the upper part, from 40 to 90, leaving 110 to 170 of the button's
        // 200 for the detail text.
        b.Caption()->SetRect({0, 40}, {300, 50});
        b.Caption()->SetFontSize(ui::style::kTitleFontSize * 0.8f);
        Text(b, "Detail", modes[i].detail, {20, 110}, {260, 60}, ui::style::kSmallFontSize * 0.85f);
        *modes[i].button = &b;
    }
    return w;
}

}  // namespace

// Creates the windows without initialising or opening them. The result holds plain pointers to
// components on the canvas's objects, so it is usable only while those objects exist.
TrackChoiceWindows BuildTrackChoiceWindows(ui::Canvas& canvas, const ContentCatalogues& c) {
    TrackChoiceWindows out;
    out.raceMode = &BuildRaceMode(canvas);
    out.standard =
        &OnlineWindow<MapSelectStandardWindow>(canvas, "MapSelectStandard", "Online race", kStandardTracks, c);
    out.arcade = &OnlineWindow<MapSelectArcadeWindow>(canvas, "MapSelectArcade", "Arcade", kArcadeTracks, c);
    ui::Widget* panel = nullptr;
    // Assembled step by step instead of through OnlineWindow, as a stunt event has no waiting
    // popup or status line and needs a scene loader.
    out.stunt = &WindowWithPanel<MapSelectStuntWindow>(canvas, "MapSelectStunt", "Stunt events", panel);
    out.stunt->trackButtons = TrackRow(*panel, kStuntTracks, c, true);
    out.stunt->startButton = &StartButton(*panel);
    StuntLoading(canvas, *out.stunt);
    return out;
}

// The ids must match the windows here, because RaceModeWindow opens the track choices by id alone:
// a swapped pair would send a mode's button to the wrong window. None of the four pointers may be
// null.
void RegisterTrackChoiceWindows(WindowManager& manager, const TrackChoiceWindows& w) {
    manager.Register(WindowID::RaceMode, *w.raceMode);
    manager.Register(WindowID::MapSelectStandard, *w.standard);
    manager.Register(WindowID::MapSelectArcade, *w.arcade);
    manager.Register(WindowID::MapSelectStunt, *w.stunt);
}

}  // namespace baton
