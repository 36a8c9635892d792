#pragma once
// Every scene the game can start in, registered with the scene manager by name.
// Each scene kind has its own registration function in its own file
// (UiGalleryScene.h, ...); RegisterScenes calls them all.

#include "platform/core/SceneManager.h"

#include <filesystem>
#include <memory>
#include <string>

namespace baton {

class ContentCatalogues;

/// What scene builders may read: where the designer content is and which room server to use.
struct SceneContext {
    std::filesystem::path contentDir;
    /// "host:port" of the room server, or "" for the in-process server on loopback.
    std::string serverAddress;
    /// The catalogues of `contentDir`, shared by every builder; RegisterScenes loads them once
    /// when empty. Kept alive by the builders.
    std::shared_ptr<const ContentCatalogues> catalogues = nullptr;
};

/// `context.catalogues`, or the catalogues of `context.contentDir` freshly loaded when empty
/// (failures are logged by the loader).
std::shared_ptr<const ContentCatalogues> CataloguesOf(const SceneContext& context);

/// Registers every scene of the game with `scenes`; builders keep a copy of `context`.
void RegisterScenes(engine::SceneManager& scenes, const SceneContext& context);

/// The scene a start without --scene opens: the loading scene (which goes on to "MainMenu")
/// once it is registered, else "MainMenu", else the gallery.
std::string DefaultScene(const engine::SceneManager& scenes);

}  // namespace baton
