/*
 * Translates window numbers to names and checked identifiers, using one range, 0 to kWindowIdCount
 * - 1, for both.
 */
#include "menus/framework/WindowID.h"

#include <array>

namespace baton {
namespace {

// The position in the table is the identifier's number: index 33 must be "Settings". Too many
// names fail to compile, but too few only leave empty names at the end.
constexpr std::array<std::string_view, kWindowIdCount> kNames = {
    "FirstCarSelection",
    "Lobby",
    "Garage",
    "CarShop",
    "PartsUpgrade",
    "GarageCarSelect",
    "GachaMain",
    "GachaSpin",
    "GachaPrizes",
    "CatColor",
    "CatInternal",
    "CatExterior",
    "CatWheels",
    "CatLight",
    "CatTinting",
    "CatHorn",
    "SubCatEngine",
    "SubCatBrake",
    "SubCatTransmission",
    "SubCatSuspention",
    "SubCatTurbo",
    "SubCatColor",
    "SubCatPaintType",
    "SubCatWheelColor",
    "PlayerNameEnterFirst",
    "PlayerNameEnterLobby",
    "RaceMode",
    "MapSelectStandard",
    "MapSelectArcade",
    "MapSelectStunt",
    "CatAudioSettings",
    "CatGameSettings",
    "CatInfoSettings",
    "Settings",
    "RaceFinish",
    "SubCatSpoiler",
    "SubCatExhaust",
    "SubCatHood",
    "SubCatFrBumper",
    "SubCatBkBumper",
    "SubCatFrLights",
    "SubCatBkLights",
    "SubCatSkirt",
    "RaceResults",
    "MintsBattle",
    "DailyChores",
    "SalePopup",
    "SpecialOffer",
    "IAPShop",
    "StuntResults",
    "CarForAds",
};

}  // namespace

std::string_view WindowIdName(WindowID id) {
    const auto number = static_cast<std::int64_t>(id);
    // The enum can hold a value outside its enumerators, so the index is checked first: 50 gives
    // "CarForAds", 51 gives "unknown".
    if (number < 0 || number >= kWindowIdCount) return "unknown";
    return kNames[static_cast<std::size_t>(number)];
}

std::optional<WindowID> WindowIdFromNumber(std::int64_t number) {
    // Checked at 64 bits, before the cast: 4294967297 would otherwise narrow to 1 and pass as
    // Lobby.
    if (number < 0 || number >= kWindowIdCount) return std::nullopt;
    return static_cast<WindowID>(number);
}

}  // namespace baton
