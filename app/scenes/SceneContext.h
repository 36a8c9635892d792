#pragma once
// What every scene builder is given: the content folder, the room server, the catalogues.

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

}  // namespace baton
