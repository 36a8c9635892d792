#pragma once
/// The engine's persistent key-value settings store: one SQLite file, one table.
///
/// Every Set/Delete is committed durably before it returns (write-ahead log with
/// synchronous=FULL), so a crash or a kill right after a write keeps it, and a crash during
/// one keeps the previous value: never a torn one. Values keep their kind (string, integer,
/// float); a Get of the wrong kind reads as absent.
///
/// A file that cannot be opened or is not a store is moved aside (renamed with a timestamp
/// suffix, never deleted) with an error in the log and a fresh store is used in its place; if
/// even that fails, the store runs in memory for the session, also logged once. A store in
/// memory keeps what is written for the session but reports every write as failed (false),
/// since nothing reaches the disk. Failures of single operations are logged and reported
/// through the results; nothing throws.
///
/// Not thread-safe: the game uses it from the main thread only. Other processes (the tool)
/// may use the same file; SQLite's locking serialises them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
    /// Name of the store file inside the data directory.
    static constexpr std::string_view kFileName = "settings.sqlite";

    /// Opens (or creates) the store file, recovering from a damaged one as described above.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The store of the game: kFileName in DataDir(), opened on first use and reopened when
    /// DataDir() has changed since (tests and the tool point it at another folder that way).
    static SettingsStore& Shared();
    /// Closes the shared store; the next Shared() opens it again.
    static void CloseShared();

    /// The file this store was asked to work on.
    const std::filesystem::path& File() const { return file_; }
    /// True when the file could not be used at all and settings live in memory this session.
    bool InMemory() const { return inMemory_; }

    bool HasKey(std::string_view key) const;
    /// Each returns true once the value is committed to disk, false when it is not (logged,
    /// except in memory, where the opening said so once).
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, std::int64_t value);
    bool SetFloat(std::string_view key, double value);
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<std::int64_t> GetInt(std::string_view key) const;
    /// Floats and integers both read as a float.
    std::optional<double> GetFloat(std::string_view key) const;
    /// True once the removal is committed to disk, as for the writes above.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    /// Folds the write-ahead log into the main file. Writes are durable without it; this only
    /// keeps the file self-contained (before copying it, for instance). False in memory.
    bool Save();

private:
    using Value = std::variant<std::string, std::int64_t, double>;

    /// Opens file_; on failure returns the SQLite result code and sets `error`.
    int Open(std::string& error);
    /// Journal, durability and the table; returns the SQLite result code.
    int Configure(std::string& error);
    bool PassesQuickCheck() const;
    void Close();
    void MoveAside(const std::string& reason);
    void OpenInMemory(const std::string& reason);
    bool Exec(const char* sql, std::string* error = nullptr);
    bool Put(std::string_view key, const Value& value);
    std::optional<Value> Fetch(std::string_view key) const;

    std::filesystem::path file_;
    bool inMemory_ = false;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
