#pragma once
/// Every designer catalogue of the game, loaded from one content folder.
///
/// Owns one instance of each catalogue and wires their references to each other
/// (NameConfigSO::carCosts, GatchaPrizesSO::carConfigSo), so it is neither copied nor moved.
/// A catalogue whose file is missing or broken is logged ("Catalogue <path>: <reason>") and
/// stays fresh (empty lists, spec defaults); the others still load.
#include <filesystem>

#include "data/CarConfigSO.h"
#include "data/CarCostsSO.h"
#include "data/CarIconsSO.h"
#include "data/CarResourcesSO.h"
#include "data/CarSpecsComparisonDataSO.h"
#include "data/DailyChoresSO.h"
#include "data/GatchaPrizesSO.h"
#include "data/MapConfigsSO.h"
#include "data/NameConfigSO.h"
#include "data/PlLvlSpritesConfigSO.h"

namespace baton {

class ContentCatalogues {
public:
    ContentCatalogues();
    ContentCatalogues(const ContentCatalogues&) = delete;
    ContentCatalogues& operator=(const ContentCatalogues&) = delete;

    CarConfigSO carConfigSo;
    CarCostsSO carCostsSo;
    CarIconsSO carIconsSo;
    CarResourcesSO carResourcesSo;
    NameConfigSO nameConfigSo;
    CarSpecsComparisonDataSO carSpecsComparisonDataSo;
    DailyChoresSO dailyChoresSo;
    GatchaPrizesSO gatchaPrizesSo;
    MapConfigsSO mapConfigsSo;
    PlLvlSpritesConfigSO plLvlSpritesConfigSo;

    /// Loads every catalogue file of `contentDir`. Returns the number of files that failed
    /// (0 = all loaded); each failure is logged.
    int Load(const std::filesystem::path& contentDir);

    /// The content folder to use when none is given: env BATON_CONTENT_DIR, else the
    /// checkout's content folder the build was configured from.
    static std::filesystem::path DefaultContentDir();
};

}  // namespace baton
