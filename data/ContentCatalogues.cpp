#include "data/ContentCatalogues.h"

#include <cstdlib>

#include "data/CatalogueFile.h"

namespace baton {

ContentCatalogues::ContentCatalogues() {
    nameConfigSo.carCosts = &carCostsSo;
    gatchaPrizeesSo.carConfigSo = &carConfigSo;
}

int ContentCatalogues::Load(const std::filesystem::path& contentDir) {
    int failures = 0;
    auto load = [&](auto& catalogue) {
        using T = std::remove_cvref_t<decltype(catalogue)>;
        if (!LoadCatalogue(CataloguePath(contentDir, T::kFileName), catalogue)) ++failures;
    };
    load(carConfigSo);
    load(carCostsSo);
    load(carIconsSo);
    load(carResourcesSo);
    load(nameConfigSo);
    load(carSpecsComparisonDataSo);
    load(dailyChoresSo);
    load(gatchaPrizeesSo);
    load(mapConfigsSo);
    load(plLvlSpritesConfigSo);
    return failures;
}

std::filesystem::path ContentCatalogues::DefaultContentDir() {
    const char* env = std::getenv("BATON_CONTENT_DIR");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("content");
}

}  // namespace baton
