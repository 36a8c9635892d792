/*
 * Turns drop chances into entry counts once, in the constructor, and draws by walking those
 * counts. The counts keep the catalogue's order, so a position in entries_ is also the prize's
 * index.
 */
#include "live/GachaDrawPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace baton {

std::int64_t GachaDrawPool::EntriesFor(float dropChance) {
    const float limit = dropChance * 1000.0f;
    if (!(limit > 0.0f)) return 0;  // also NaN
    // Capping the float before the cast matters because converting infinity or a huge float to an
    // integer is undefined.
    return std::min(kMaxEntries, static_cast<std::int64_t>(std::ceil(std::min(limit, 1.0e7f))));
}

GachaDrawPool::GachaDrawPool(const std::vector<GatchaPrize>& prizes) {
    constexpr std::int64_t kMaxTotal = std::numeric_limits<int>::max();
    for (const GatchaPrize& p : prizes) {
        // The total stops at INT_MAX because Draw passes it as an int; prizes after that point get
        // 0 entries.
        const std::int64_t n = std::min(EntriesFor(p.dropChance), kMaxTotal - total_);
        entries_.push_back(n);
        total_ += n;
    }
}

std::int64_t GachaDrawPool::Entries(int index) const {
    return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[static_cast<std::size_t>(index)] : 0;
}

std::optional<int> GachaDrawPool::Draw() const {
    if (total_ == 0) {
        engine::log::Error("Gacha pool is empty: no prize has a positive drop chance");
        return std::nullopt;
    }
    std::int64_t pick = engine::Random::Range(0, static_cast<int>(total_));
    // With entries 200, 0 and 1, a pick of 200 becomes 0 after the first prize, passes the empty
    // second and lands on index 2.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (pick < entries_[i]) return static_cast<int>(i);
        pick -= entries_[i];
    }
    return static_cast<int>(entries_.size()) - 1;
}

}  // namespace baton
