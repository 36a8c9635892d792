/*
 * Keeps the current player profile in one shared slot and carries it to and from the preferences
 * store as JSON. LoadPlayer fills the slot from the stored text, or with a fresh profile when
 * there is none or it cannot be parsed; before that, Instance returns null. Setters and operations
 * themselves change only the object in memory, so SavePlayer must follow for a change to last.
 */
#include "data/PlayerSave.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>

#include <fmt/format.h>

#include "data/AnalyticsHelper.h"
#include "data/C.h"
#include "data/PrefsHelper.h"
#include "platform/core/Log.h"
#include "platform/core/StableHash.h"
#include "platform/json/JsonRecord.h"

namespace baton {

namespace {

// A function-local static is built on first use, so the slot does not depend on the initialization
// order of other globals.
std::shared_ptr<PlayerSave>& Slot() {
    static std::shared_ptr<PlayerSave> instance;
    return instance;
}

/// A property setter: the value is stored first, then the event is raised with it.
template <class T>
void StoreAndRaise(T& field, T value, engine::Event<T>& event) {
    // Handlers that read the profile during the event already see the new value. The event is
    // raised even when the value has not changed.
    field = value;
    event.Invoke(value);
}

/// Whether a stored end instant lies in the future; empty or unreadable texts do not.
bool EndsInFuture(const std::string& endDate) {
    if (endDate.empty()) return false;
    auto ticks = engine::Clock::TryParseTicks(endDate);
    // Strict comparison: a boost ending exactly now is over.
    return ticks && *ticks > engine::Clock::UtcNowTicks();
}

std::string DayFromNow() { return engine::Clock::ToString(engine::Clock::AddDays(engine::Clock::UtcNowTicks(), 1)); }

void LogBadBoostDate(std::string_view which, const std::string& endDate) {
    // An empty text also reads as ended, but it is not reported as damage.
    if (!endDate.empty() && !engine::Clock::TryParseTicks(endDate))
        engine::log::Error("Stored {} boost end date \"{}\" is not a tick count; the boost reads as ended", which,
                           endDate);
}

/// Keeps an unreadable stored profile under a key of its own, so the fresh profile's first
/// save does not destroy it.
void KeepAside(const std::string& text, const std::string& error) {
    // The key is derived from the text itself, so loading the same damaged profile again finds the
    // existing copy and stores no second one.
    std::string key = PlayerSave::UnreadableKey(text);
    if (!PrefsHelper::HasKey(key) && !PrefsHelper::SaveString(key, text)) {
        engine::log::Error("Stored profile could not be read ({}) nor kept aside; continuing with a fresh profile",
                           error);
        return;
    }
    engine::log::Error(
        "Stored profile could not be read ({}); kept aside under \"{}\", continuing with a fresh profile", error, key);
}

}  // namespace

std::shared_ptr<PlayerSave> PlayerSave::Instance() { return Slot(); }

// Callers still holding the shared pointer keep their profile alive; only the slot becomes null.
void PlayerSave::ResetInstance() { Slot().reset(); }

void PlayerSave::LoadPlayer() {
    std::string text;
    if (!PrefsHelper::LoadString(C::PlayerSavePrefsKey, text)) {
        Slot() = std::make_shared<PlayerSave>();
        return;
    }
    std::string error;
    std::shared_ptr<PlayerSave> loaded = FromJson(text, error);
    if (!loaded) {
        KeepAside(text, error);
        loaded = std::make_shared<PlayerSave>();
    }
    // The slot is replaced, not updated in place: pointers taken from Instance before a reload
    // still refer to the former profile and must be fetched again.
    Slot() = std::move(loaded);
}

bool PlayerSave::SavePlayer() const { return PrefsHelper::SaveString(C::PlayerSavePrefsKey, ToJson()); }

std::string PlayerSave::ToJson() const { return engine::json::Write(*this); }

// Parses into a new object, so an error midway discards the half-filled profile and leaves the
// current one untouched.
std::unique_ptr<PlayerSave> PlayerSave::FromJson(std::string_view text, std::string& error) {
    auto save = std::make_unique<PlayerSave>();
    try {
        engine::json::Read(text, *save);
    } catch (const engine::json::JsonError& e) {
        error = e.what();
        return nullptr;
    }
    return save;
}

std::string PlayerSave::UnreadableKey(std::string_view storedText) {
    // The hash is padded to 16 hexadecimal digits, which gives all these keys the same length.
    return fmt::format("{}.unreadable-{:016x}", C::PlayerSavePrefsKey, engine::StableHash(storedText));
}

void PlayerSave::OnAfterDeserialize() const {
    LogBadBoostDate("x2", x2BoostEndDate);
    LogBadBoostDate("x5", x5BoostEndDate);
}

// --- Properties ---

void PlayerSave::SetSoftMoney(int value) { StoreAndRaise(softMoney, value, EOnUpdateSoftMoney); }

void PlayerSave::SetHardMoney(int value) { StoreAndRaise(hardMoney, value, EOnUpdateHardMoney); }

void PlayerSave::SetMints(int value) { StoreAndRaise(mints, value, EOnUpdateMints); }

void PlayerSave::SetTotalXp(int value) { StoreAndRaise(xp, value, EOnUpdateXp); }

void PlayerSave::SetMusicVol(float value) { StoreAndRaise(musicVol, value, EOnSetMusicVol); }

void PlayerSave::SetControlType(baton::ControlType value) { StoreAndRaise(controlType, value, EOnSetControlType); }

// Each doubling of experience adds a level. If firstLevelXp were 100, 450 xp would give q = 4, a
// bit width of 3 and level 2; 199 xp would give q = 1 and level 0.
int PlayerSave::Level() const {
    // floor(log2(q)) for q >= 1, exactly; q = 0 gives minus infinity, clamped to 0.
    auto q = static_cast<unsigned>(std::max(xp, 1) / firstLevelXp);
    // Zero needs its own case, because its bit width is 0 and the formula would return -1.
    return q == 0 ? 0 : static_cast<int>(std::bit_width(q)) - 1;
}

bool PlayerSave::X2BoostIsActive() const { return EndsInFuture(x2BoostEndDate); }

bool PlayerSave::X5BoostIsActive() const { return EndsInFuture(x5BoostEndDate); }

bool PlayerSave::IsFavoriteSlotEmpty(std::size_t slot) const {
    // Slots past the end of the list count as empty, so callers need no range check.
    if (slot >= favoriteCarIDs.size()) return true;
    const std::string& id = favoriteCarIDs[slot];
    // An id of length zero passes too, as all_of is true for an empty range. The unsigned char
    // parameter keeps negative char values out of isspace, where they would be undefined.
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// --- Operations ---

void PlayerSave::ActivateX2Boost() { x2BoostEndDate = DayFromNow(); }

// Counts from now and overwrites the old end: with 5 hours left, activating again gives 24 hours,
// not 29.
void PlayerSave::ActivateX5Boost() { x5BoostEndDate = DayFromNow(); }

void PlayerSave::RemoveCar(std::string_view id) {
    auto car = std::find_if(cars.begin(), cars.end(), [id](const CarSave& c) { return c.id == id; });
    // For a car that is not owned, the favourites stay untouched as well.
    if (car == cars.end()) return;
    cars.erase(car);
    auto slot = std::find(favoriteCarIDs.begin(), favoriteCarIDs.end(), id);
    // The text is cleared but the element stays, so the other favourites keep their slot numbers.
    if (slot != favoriteCarIDs.end()) slot->clear();
}

// Duplicates are kept: the same car won twice is listed twice.
void PlayerSave::AddUnclaimedPrizeCar(std::string id) { unclaimedPrizeCars.push_back(std::move(id)); }

void PlayerSave::RemoveUnclaimedPrizeCar(std::string_view id) {
    auto found = std::find(unclaimedPrizeCars.begin(), unclaimedPrizeCars.end(), id);
    // Erases one entry per call, so a second prize of the same car remains to be claimed.
    if (found != unclaimedPrizeCars.end()) unclaimedPrizeCars.erase(found);
}

void PlayerSave::UnlockMap(std::string_view unlockTargetId) {
    // Stops repeats before the analytics call, so an unlock is sent once per id while that id
    // stays in the list.
    if (unlockTargetId.empty() || IsMapUnlocked(unlockTargetId)) return;
    AnalyticsHelper::SendUnlockMap(unlockTargetId);
    unlockMapsIds.emplace_back(unlockTargetId);
}

bool PlayerSave::IsMapUnlocked(std::string_view id) const {
    // An empty id, which a map without an unlock target has, never counts as unlocked.
    return !id.empty() && std::find(unlockMapsIds.begin(), unlockMapsIds.end(), id) != unlockMapsIds.end();
}

}  // namespace baton
