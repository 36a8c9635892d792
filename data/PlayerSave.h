#pragma once
/// The player's profile: everything the game remembers about the player, in one record.
///
/// One shared instance, PlayerSave::Instance(), replaced by every LoadPlayer (each scene's entry
/// point reads the profile afresh from the settings store). It is stored as one compact JSON
/// text under the settings-store key C::PlayerSavePrefsKey. Nothing saves by itself: whoever
/// changes the profile calls SavePlayer right after.
///
/// Setters of the event-raising properties store the value and then raise their event with the
/// new value; none of them saves, clamps or validates (callers check affordability).
/// Dates are decimal strings of 100-ns ticks since 0001-01-01 UTC.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CarSave.h"
#include "data/ControlType.h"
#include "data/DailyChoresSaveContainer.h"
#include "platform/core/Event.h"

namespace baton {

class PlayerSave {
public:
    /// XP at which the level curve starts: level n >= 1 begins at firstLevelXp x 2^n.
    static constexpr int firstLevelXp = 150;
    /// Number of garage places a fresh profile has.
    static constexpr std::size_t kFavoriteSlots = 3;

    PlayerSave() = default;
    PlayerSave(const PlayerSave&) = delete;
    PlayerSave& operator=(const PlayerSave&) = delete;

    // --- The shared instance and its persistence. ---

    /// The current profile; null until the first LoadPlayer. A holder may keep the pointer
    /// across a reload, but it then holds the old, detached profile.
    static std::shared_ptr<PlayerSave> Instance();
    /// Reads the stored profile (or makes a fresh one when none is stored) and makes it the
    /// instance. A stored text that cannot be read is kept aside under another store key (see
    /// UnreadableKey) with an error in the log, and play continues on a fresh profile.
    /// Subscribers of the old instance's events are not carried over; the static events are.
    static void LoadPlayer();
    /// Drops the instance (Instance() is null again). For tests and tools.
    static void ResetInstance();
    /// Writes this profile's JSON under C::PlayerSavePrefsKey, durably; false when the store
    /// could not write it (the store logs why).
    bool SavePlayer() const;

    /// The compact JSON text of this profile.
    std::string ToJson() const;
    /// A profile read from JSON text, or null with `error` set when the text is not a profile.
    static std::unique_ptr<PlayerSave> FromJson(std::string_view text, std::string& error);
    /// The store key under which an unreadable stored text is kept aside. The same text always
    /// gets the same key, so loading it again does not pile up copies.
    static std::string UnreadableKey(std::string_view storedText);

    // --- Properties with change events. ---
    int SoftMoney() const { return softMoney; }
    void SetSoftMoney(int value);
    int HardMoney() const { return hardMoney; }
    void SetHardMoney(int value);
    int Mints() const { return mints; }
    void SetMints(int value);
    int TotalXp() const { return xp; }
    void SetTotalXp(int value);
    /// Music volume, 0..1.
    float MusicVol() const { return musicVol; }
    void SetMusicVol(float value);
    baton::ControlType ControlType() const { return controlType; }
    void SetControlType(baton::ControlType value);
    const std::string& SelectedCarId() const { return selectedCarId; }
    void SetSelectedCarId(std::string id) { selectedCarId = std::move(id); }

    engine::Event<int> EOnUpdateSoftMoney;
    engine::Event<int> EOnUpdateHardMoney;
    engine::Event<int> EOnUpdateMints;
    engine::Event<int> EOnUpdateXp;
    static inline engine::Event<float> EOnSetMusicVol;
    static inline engine::Event<baton::ControlType> EOnSetControlType;

    // --- Read-only properties. ---
    /// Player level from xp: 0 below 300 XP, then n from 150 x 2^n XP on (23 at most).
    int Level() const;
    /// Whether the boost's end instant lies in the future (UTC). An end text that is not a
    /// decimal tick count reads as a past instant: the boost is inactive.
    bool X2BoostIsActive() const;
    bool X5BoostIsActive() const;
    /// Whether garage place `slot` holds no car (null, empty or blank entry, or no such slot).
    bool IsFavoriteSlotEmpty(std::size_t slot) const;

    // --- Operations (none of them saves). ---
    /// Sets the boost to end exactly 24 h from now; time left over is not added.
    void ActivateX2Boost();
    void ActivateX5Boost();
    /// Removes the first owned car with this id and empties the first garage place holding it
    /// (the place list keeps its length). An id no car has changes nothing.
    void RemoveCar(std::string_view id);
    void AddUnclaimedPrizeCar(std::string id);
    /// Removes the first occurrence of `id`; no change when absent.
    void RemoveUnclaimedPrizeCar(std::string_view id);
    /// Records a map unlock target and reports it to analytics, once per id; empty ids are
    /// ignored.
    void UnlockMap(std::string_view unlockTargetId);
    bool IsMapUnlocked(std::string_view id) const;

    // --- Public stored fields (callers write these directly, without events). ---
    /// Indexes, in the mints-battle prize list, of prizes already bought.
    std::vector<int> mintBattleClaimedIndexes;
    DailyChoresSaveContainer dailyChoresContainer;
    /// Id of the car the player drives; empty for none.
    std::string selectedCarId;
    /// Car ids won and not yet taken or discarded (duplicates allowed).
    std::vector<std::string> unclaimedPrizeCars;
    /// Total experience points.
    int xp = 0;
    /// Owned cars, in order of acquisition.
    std::vector<CarSave> cars;
    /// Garage places: entry i is the id of the car parked in place i, empty for none.
    std::vector<std::string> favoriteCarIDs = std::vector<std::string>(kFavoriteSlots);
    /// Name shown to the other players of a race.
    std::string name;
    /// Speeds shown in mph when true, km/h when false.
    bool mphSpeed = false;
    /// Chores of the sale popup; the popup creates them when absent or empty.
    std::optional<DailyChoresSaveContainer> saleChoresContainer;
    int specialOfferProgress = 0;
    /// Unlock targets of maps whose race the player has finished.
    std::vector<std::string> unlockMapsIds;
    /// Rewarded ads watched towards the car-for-ads prize.
    int adsWatchedCount = 0;
    bool adsToCarClaimed = false;
    /// Store transaction ids of the in-app purchases already granted, saved with their grant, so
    /// a purchase the store delivers again (after a crash before it was confirmed) is not granted
    /// twice. Builds that do not know the key ignore it.
    std::vector<std::string> grantedTransactionIds;

    /// Stored fields, in storage order.
    template <class V>
    void Fields(V& v) {
        v("softMoney", softMoney);
        v("hardMoney", hardMoney);
        v("mints", mints);
        v("x2BoostEndDate", x2BoostEndDate);
        v("x5BoostEndDate", x5BoostEndDate);
        v("musicVol", musicVol);
        v("mintBattleClaimedIndexes", mintBattleClaimedIndexes);
        v("dailyChoresContainer", dailyChoresContainer);
        v("selectedCarId", selectedCarId);
        v("unclaimedPrizeCars", unclaimedPrizeCars);
        v("xp", xp);
        v("cars", cars);
        v("favoriteCarIDs", favoriteCarIDs);
        v("name", name);
        v("controlType", controlType);
        v("mphSpeed", mphSpeed);
        v("saleChoresContainer", saleChoresContainer);
        v("specialOfferProgress", specialOfferProgress);
        v("unlockMapsIds", unlockMapsIds);
        v("adsWatchedCount", adsWatchedCount);
        v("adsToCarClaimed", adsToCarClaimed);
        v("grantedTransactionIds", grantedTransactionIds);
    }
    /// Logs stored dates that are not decimal tick counts (they read as past instants).
    void OnAfterDeserialize() const;

private:
    int softMoney = 0;
    int hardMoney = 0;
    int mints = 0;
    std::string x2BoostEndDate;  ///< ticks, decimal; empty for never activated
    std::string x5BoostEndDate;
    float musicVol = 1.0f;
    baton::ControlType controlType = baton::ControlType::Arrows;
};

}  // namespace baton
