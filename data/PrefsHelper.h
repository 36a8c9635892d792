#pragma once
/// The game's access to the engine's settings store. Every save is durable when it returns.
/// Failures of the store are logged by the store; the bool results let a caller tell.
#include <string>
#include <string_view>

namespace baton {

class PrefsHelper {
public:
    static bool HasKey(std::string_view key);
    /// Stores the text and commits it to disk; false when the store could not write it.
    static bool SaveString(std::string_view key, std::string_view val);
    static bool SaveInt(std::string_view key, int val);
    /// `val` = "" first; true and `val` = the stored text when the key holds a string.
    static bool LoadString(std::string_view key, std::string& val);
    /// `val` = 0 first; true and `val` = the stored int when the key holds an integer.
    static bool LoadInt(std::string_view key, int& val);
    /// Each returns false when the store could not commit the removal.
    static bool DeleteKey(std::string_view key);
    /// Removes every key of the store (the lobby's reset command).
    static bool DeleteAll();
};

}  // namespace baton
