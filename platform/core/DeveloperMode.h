#pragma once
/// Whether developer shortcuts and commands are on in this run: only when the environment sets
/// BATON_DEVELOPER=1 (read once), so that a player's normal run never has them. Tests may
/// override it.
#include <optional>

namespace engine {

bool DeveloperMode();

/// Overrides the environment; nullopt goes back to what the environment says.
void SetDeveloperMode(std::optional<bool> enabled);

}  // namespace engine
