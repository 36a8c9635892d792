#pragma once
/// The way back to the menu from a track: bound to a button in the scene.
#include "platform/core/Component.h"

namespace baton {

class ExitController : public engine::Component {
public:
    /// Loads the menu scene ("MainMenu").
    void ReturnToLobby();
};

}  // namespace baton
