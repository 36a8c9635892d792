#pragma once
/// Identifier of every window of the game. Designers' tables refer to the values by number,
/// so every number is fixed; the numbering is not grouped (35 to 42 are sub-categories that
/// came after the settings and race windows).
#include <cstdint>
#include <optional>
#include <string_view>

namespace baton {

enum class WindowID : std::int32_t {
    FirstCarSelection = 0,
    Lobby = 1,
    Garage = 2,
    CarShop = 3,
    PartsUpgrade = 4,
    GarageCarSelect = 5,
    GachaMain = 6,
    GachaSpin = 7,
    GachaPrizes = 8,
    CatColor = 9,
    CatInternal = 10,
    CatExterior = 11,
    CatWheels = 12,
    CatLight = 13,
    CatTinting = 14,
    CatHorn = 15,
    SubCatEngine = 16,
    SubCatBrake = 17,
    SubCatTransmission = 18,
    SubCatSuspention = 19,
    SubCatTurbo = 20,
    SubCatColor = 21,
    SubCatPaintType = 22,
    SubCatWheelColor = 23,
    PlayerNameEnterFirst = 24,
    PlayerNameEnterLobby = 25,
    RaceMode = 26,
    MapSelectStandard = 27,
    MapSelectArcade = 28,
    MapSelectStunt = 29,
    CatAudioSettings = 30,
    CatGameSettings = 31,
    CatInfoSettings = 32,
    Settings = 33,
    RaceFinish = 34,
    SubCatSpoiler = 35,
    SubCatExhaust = 36,
    SubCatHood = 37,
    SubCatFrBumper = 38,
    SubCatBkBumper = 39,
    SubCatFrLights = 40,
    SubCatBkLights = 41,
    SubCatSkirt = 42,
    RaceResults = 43,
    MintsBattle = 44,
    DailyChores = 45,
    SalePopup = 46,
    SpecialOffer = 47,
    IAPShop = 48,
    StuntResults = 49,
    CarForAds = 50,
};

/// Number of defined identifiers (0 .. kWindowIdCount - 1).
inline constexpr int kWindowIdCount = 51;

/// The enumerator's name ("Lobby"), or "unknown" for a number outside the table.
std::string_view WindowIdName(WindowID id);

/// The identifier with that number, or none when the number is outside the table
/// (designer data that names a window that does not exist).
std::optional<WindowID> WindowIdFromNumber(std::int64_t number);

}  // namespace baton
