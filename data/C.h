#pragma once
/// String keys shared by several parts of the game: room and player properties of the
/// multiplayer service, the profile's settings-store key and the menu scene's name.
#include <string_view>

namespace baton {

struct C {
    static constexpr std::string_view Name = "Name";                              ///< player property: player name
    static constexpr std::string_view AddCars = "AddCars";                        ///< room property: extra car ids
    static constexpr std::string_view Ready = "Ready";                            ///< player property: ready flag
    static constexpr std::string_view MapId = "MapId";                            ///< room property: map id
    static constexpr std::string_view SelCarSave = "SelCarSave";                  ///< player property: CarSave JSON
    static constexpr std::string_view PlayerSavePrefsKey = "PlayerSavePrefsKey";  ///< store key
    static constexpr std::string_view MainMenuSceneName = "MainMenu";             ///< the menu scene
    static constexpr std::string_view Level = "Level";                            ///< player property: level
};

}  // namespace baton
