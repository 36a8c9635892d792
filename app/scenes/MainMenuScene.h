#pragma once
// The menu scene "MainMenu" and the loading scene "Loading" that brings it up.
//
// MainMenu: the lobby entry (LobbyMode) with the main and popup window
// managers, the first-car choice, lobby, garage with its place picker, the
// name window, the settings window, the race mode and the track choices, the car
// shop, the upgrade screen and the three gacha windows, and the daily chores popup
// in the popup manager; the car on display turns by dragging on a lit stand and
// the camera moves to each window's spot. With the environment variable
// BATON_DEVELOPER=1 a panel of developer test commands (money, XP, reset) is shown.

#include <string_view>

#include "app/scenes/SceneContext.h"
#include "platform/core/SceneManager.h"

namespace baton {

inline constexpr std::string_view kMainMenuSceneName = "MainMenu";
inline constexpr std::string_view kLoadingSceneName = "Loading";

/// Registers "MainMenu" and "Loading" (which loads "MainMenu" and then unloads itself).
void RegisterMenuScenes(engine::SceneManager& scenes, const SceneContext& context);

class ContentCatalogues;

/// Builds the menu into `scene`; models load from `<contentDir>/models`. `catalogues` must
/// outlive the scene.
void BuildMainMenu(engine::Scene& scene, const ContentCatalogues& catalogues, const std::filesystem::path& contentDir);

}  // namespace baton
