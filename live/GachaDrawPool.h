#pragma once
/// The draw of the gacha. Every prize of the catalogue has one entry in the pool for each whole
/// number n >= 0 with n < dropChance x 1000 (single precision): ceil(dropChance x 1000) entries,
/// 200 for 0.2, 1 for 0.0004, none for 0 or less. A draw takes a uniformly random entry (the
/// engine's random source), so a prize's chance is its entries over all entries and the drop
/// chances need not add up to anything. Entries are counted, not listed, so a large drop chance
/// costs no memory; a prize has at most kMaxEntries.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/GatchaPrize.h"

namespace baton {

class GachaDrawPool {
public:
    static constexpr std::int64_t kMaxEntries = 1'000'000;

    explicit GachaDrawPool(const std::vector<GatchaPrize>& prizes);

    /// Entries of the prize at catalogue index `index` (0 outside the catalogue).
    std::int64_t Entries(int index) const;
    std::int64_t Size() const { return total_; }
    /// The catalogue index of a drawn prize; nothing from an empty pool (logged).
    std::optional<int> Draw() const;

    /// Entries a prize of this drop chance gets.
    static std::int64_t EntriesFor(float dropChance);

private:
    std::vector<std::int64_t> entries_;
    std::int64_t total_ = 0;
};

}  // namespace baton
