/*
 * Links the catalogues that refer to each other, fills each one from its own file and chooses the
 * default content folder. A failed file is counted and loading goes on with the next.
 */
#include "data/ContentCatalogues.h"

#include <cstdlib>

#include "data/CatalogueFile.h"

namespace baton {

ContentCatalogues::ContentCatalogues() {
    // Members keep their addresses for the object's whole life, so these links can be set before
    // anything is loaded.
    nameConfigSo.carCosts = &carCostsSo;
    gatchaPrizesSo.carConfigSo = &carConfigSo;
}

int ContentCatalogues::Load(const std::filesystem::path& contentDir) {
    int failures = 0;
    auto load = [&](auto& catalogue) {
        using T = std::remove_cvref_t<decltype(catalogue)>;
        // The type supplies the file name: dailyChoresSo reads catalogues/DailyChores.json.
        if (!LoadCatalogue(CataloguePath(contentDir, T::kFileName), catalogue)) ++failures;
    };
    load(carConfigSo);
    load(carCostsSo);
    load(carIconsSo);
    load(carResourcesSo);
    load(nameConfigSo);
    load(carSpecsComparisonDataSo);
    load(dailyChoresSo);
    load(gatchaPrizesSo);
    load(mapConfigsSo);
    load(plLvlSpritesConfigSo);
    return failures;
}

std::filesystem::path ContentCatalogues::DefaultContentDir() {
    const char* env = std::getenv("BATON_CONTENT_DIR");
    // A variable set to an empty text counts as unset.
    if (env && *env) return env;
    // The build knows where the checkout's content folder is, so the tools find it from any
    // working directory.
    return BATON_DEFAULT_CONTENT_DIR;
}

}  // namespace baton
