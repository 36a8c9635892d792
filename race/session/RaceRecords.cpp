/*
 * Ranks players by totals worked out afresh from their lap entries at each request, and checks
 * records that arrive as JSON. The place lookup walks the same sorted list that callers get, so
 * the two cannot disagree. Parsing stores nothing: a record joins the ranking only once it is set.
 */
#include "race/session/RaceRecords.h"

#include <algorithm>
#include <cmath>

#include "platform/json/JsonRecord.h"

namespace baton {

PlayerGameData* RaceRecords::Find(const std::string& userId) {
    auto it = records.find(userId);
    return it == records.end() ? nullptr : &it->second;
}

const PlayerGameData* RaceRecords::Find(const std::string& userId) const {
    auto it = records.find(userId);
    return it == records.end() ? nullptr : &it->second;
}

float RaceRecords::CalcTotalTime(const std::vector<float>& laps) const {
    float total = 0.0f;
    for (float lap : laps) total += lap;
    // With 3 legs and entries of 40 and 42 s, one is missing and the total is 10082. The cast
    // keeps the subtraction signed, so surplus entries give a negative count and no penalty.
    const int missing = legs - static_cast<int>(laps.size());
    if (missing > 0) total += kMissingLegPenalty * static_cast<float>(missing);
    return total;
}

std::vector<RaceRecords::Entry> RaceRecords::SortedByPlaces() const {
    std::vector<std::pair<float, Entry>> ranked;
    ranked.reserve(records.size());
    for (const auto& record : records) ranked.emplace_back(CalcTotalTime(record.second.lapsTime), record);
    // The map yields records in user id order and the stable sort keeps it, so equal totals rank
    // by user id.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> sorted;
    sorted.reserve(ranked.size());
    for (auto& [total, entry] : ranked) sorted.push_back(std::move(entry));
    return sorted;
}

int RaceRecords::PlaceOf(const std::string& userId) const {
    const std::vector<Entry> order = SortedByPlaces();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].first == userId) return static_cast<int>(i) + 1;
    return 0;
}

std::optional<PlayerGameData> RaceRecords::Parse(std::string_view json, std::string& error) {
    PlayerGameData data;
    if (!engine::json::TryRead(json, data, &error)) return std::nullopt;
    if (data.lapsTime.size() > kMaxLapEntries) {
        error = "more than " + std::to_string(kMaxLapEntries) + " lap entries";
        return std::nullopt;
    }
    // A NaN entry would make the total NaN, and the ranking's less-than would no longer be a valid
    // ordering for the sort.
    const bool plausible =
        std::all_of(data.lapsTime.begin(), data.lapsTime.end(), [](float t) { return std::isfinite(t) && t >= 0.0f; });
    if (!plausible) {
        error = "a lap entry that is not a finite, non-negative number of seconds";
        return std::nullopt;
    }
    return data;
}

}  // namespace baton
