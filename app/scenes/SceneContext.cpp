#include "app/scenes/SceneContext.h"

#include "data/ContentCatalogues.h"

namespace baton {

std::shared_ptr<const ContentCatalogues> CataloguesOf(const SceneContext& context) {
    if (context.catalogues) return context.catalogues;
    auto catalogues = std::make_shared<ContentCatalogues>();
    catalogues->Load(context.contentDir);
    return catalogues;
}

}  // namespace baton
