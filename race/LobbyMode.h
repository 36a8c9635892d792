#pragma once
// The entry of the menu scene: puts the game into the lobby state, reads the
// profile, prepares both window managers and the value displays, names a new
// player and opens the first window, credits the daily login chore and starts the
// next menu track when the music player exists.
// Also carries the developer test commands, which change the profile and save
// it at once; the scene wires them only when the developer setting is on.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace baton {

class PlayerSave;
class ValueDisplay;
class WindowManager;

class LobbyMode : public engine::Component {
public:
    WindowManager* windowManager = nullptr;       ///< main windows (scene wiring)
    WindowManager* popupWindowManager = nullptr;  ///< popups (scene wiring)
    std::vector<ValueDisplay*> valueDisplays;

    /// PlayerSave::Instance().
    std::shared_ptr<PlayerSave> Player() const;

    void Start() override;

    /// The last five characters of the current UTC tick count (all of it when shorter).
    static std::string GenerateRandomPlayerId();

    // Developer test commands.
    void GetTestMoney();      ///< soft money becomes exactly 500000000
    void GetTestHardMoney();  ///< hard money + 1000
    void GetTestMints();      ///< mints + 5000
    void AddTestXp();         ///< experience + 500
    void ResetSave();         ///< deletes every stored key; the running profile stays
};

}  // namespace baton
