#pragma once
/// Every player's race record on this client, keyed by the room service's user id, and the
/// finishing order built from them. Each client measures only its own player's legs; the other
/// records are whatever their owners last sent, so the order may change until everybody has
/// finished. A player who left the room keeps his last record and with it his place.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "race/session/PlayerGameData.h"

namespace baton {

class RaceRecords {
public:
    /// Seconds added to a player's total for every leg he has not completed, so an unfinished
    /// player ranks behind every finisher, and among the unfinished more legs rank first.
    static constexpr float kMissingLegPenalty = 10000.0f;
    /// Most lap entries a received record may carry (far beyond any map's legs).
    static constexpr std::size_t kMaxLapEntries = 256;

    using Entry = std::pair<std::string, PlayerGameData>;

    /// `totalLegs`: the legs of the race (the map's TotalLapsCount, at least 1).
    explicit RaceRecords(int totalLegs = 1) { SetTotalLegs(totalLegs); }

    void SetTotalLegs(int totalLegs) { legs = totalLegs < 1 ? 1 : totalLegs; }
    int TotalLegs() const { return legs; }

    /// The record of `userId`, or nullptr when he has none.
    PlayerGameData* Find(const std::string& userId);
    const PlayerGameData* Find(const std::string& userId) const;
    /// Stores `data` under `userId`, replacing what was there.
    void Set(const std::string& userId, PlayerGameData data) { records[userId] = std::move(data); }
    /// Removes a player from the race (one who never got ready).
    void Remove(const std::string& userId) { records.erase(userId); }
    const std::map<std::string, PlayerGameData>& All() const { return records; }

    /// The sum of the entries plus kMissingLegPenalty for each entry short of the race's legs.
    float CalcTotalTime(const std::vector<float>& laps) const;
    /// Every record, smallest total first; equal totals in no particular order.
    std::vector<Entry> SortedByPlaces() const;
    /// Place of `userId` in SortedByPlaces (1 = first), or 0 when he has no record.
    int PlaceOf(const std::string& userId) const;

    /// A record in its JSON form, checked the way a record from another client must be: it must
    /// parse, and every lap entry must be a finite, non-negative number of seconds (at most
    /// kMaxLapEntries of them). nullopt with `error` set otherwise.
    static std::optional<PlayerGameData> Parse(std::string_view json, std::string& error);

private:
    std::map<std::string, PlayerGameData> records;
    int legs = 1;
};

}  // namespace baton
