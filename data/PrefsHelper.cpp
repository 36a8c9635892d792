/*
 * Forwards each call to the one shared settings store and turns its optional results into a bool
 * plus an out-parameter, so a caller can tell a missing key from a stored empty text or zero.
 */
#include "data/PrefsHelper.h"

#include <limits>

#include "platform/store/SettingsStore.h"

namespace baton {

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Shared(); }

}  // namespace

bool PrefsHelper::HasKey(std::string_view key) { return Store().HasKey(key); }

bool PrefsHelper::SaveString(std::string_view key, std::string_view val) { return Store().SetString(key, val); }

bool PrefsHelper::SaveInt(std::string_view key, int val) { return Store().SetInt(key, val); }

bool PrefsHelper::LoadString(std::string_view key, std::string& val) {
    val.clear();
    auto stored = Store().GetString(key);
    if (!stored) return false;
    val = std::move(*stored);
    return true;
}

bool PrefsHelper::LoadInt(std::string_view key, int& val) {
    val = 0;
    auto stored = Store().GetInt(key);
    // The range check comes before the narrowing cast: a stored 3000000000 is above 2147483647, so
    // the call returns false and val stays 0.
    if (!stored || *stored < std::numeric_limits<int>::min() || *stored > std::numeric_limits<int>::max()) return false;
    val = static_cast<int>(*stored);
    return true;
}

bool PrefsHelper::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }

bool PrefsHelper::DeleteAll() { return Store().DeleteAll(); }

}  // namespace baton
