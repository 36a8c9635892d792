/*
 * Keeps settings as typed key and value rows in an SQLite file, falling back to memory when the
 * file cannot be used. The constructor opens and checks the file; a damaged one is moved aside and
 * replaced, while a busy one is left alone. Reads go through Fetch and typed writes through Put,
 * each with a Statement that lives for one call. In memory mode values can still be read back, but
 * the writing methods return false because nothing reaches the disk. Shared holds one store for
 * the current data directory and replaces it when that directory changes.
 */
#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include <fmt/chrono.h>

#include "platform/core/Clock.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// How long SQLite keeps retrying a lock held by another connection before it reports SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;

/// One prepared statement, finalized on scope exit. Failures are logged with the SQL.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db), sql_(sql) {
        // On failure SQLite leaves stmt_ null, which is what Ok() tests; callers must check it
        // before binding or stepping.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) LogFailure();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* Get() const { return stmt_; }

    void BindText(int index, std::string_view text) {
        // The length is passed because a string_view need not end in a null, and SQLITE_TRANSIENT
        // makes SQLite copy the text, so the view may end after this call.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    /// SQLITE_ROW, SQLITE_DONE, or an error (logged).
    int Step() {
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure();
        return rc;
    }

private:
    void LogFailure() const { log::Error("Settings store: \"{}\" failed: {}", sql_, sqlite3_errmsg(db_)); }

    sqlite3* db_;
    const char* sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

bool IsTransient(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff gives 5, SQLITE_BUSY.
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

/// "20261223-040251" for the current UTC time.
std::string TimestampSuffix() {
    std::time_t seconds = static_cast<std::time_t>(Clock::ToUnixSeconds(Clock::UtcNowTicks()));
    return fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(seconds));
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

/// A name beside `file` that does not exist yet, marked as unreadable with the time.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::string base = ".unreadable-" + TimestampSuffix();
    std::filesystem::path candidate = WithSuffix(file, base);
    std::error_code ec;
    // The first candidate has no number, so a second file set aside in the same second ends in
    // "-2". If the existence test itself fails it returns false, which ends the loop.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = WithSuffix(file, base + "-" + std::to_string(n));
    return candidate;
}

std::unique_ptr<SettingsStore>& SharedSlot() {
    static std::unique_ptr<SettingsStore> shared;
    return shared;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) {
        OpenInMemory("no file");
        return;
    }
    std::string error;
    int rc = Open(error);
    if (rc == SQLITE_OK) return;
    // The file may be intact and merely in use or short of memory to open, so it stays in place
    // and this session works without it.
    if (IsTransient(rc)) {
        OpenInMemory(error);
        return;
    }
    MoveAside(error);
    // If moving aside failed, the bad file is still there, this second attempt meets it again and
    // the store ends up in memory.
    if (Open(error) != SQLITE_OK) OpenInMemory(error);
}

SettingsStore::~SettingsStore() { Close(); }

// Returns an SQLite result code; on any failure the handle is closed again, so db_ is set only
// after SQLITE_OK.
int SettingsStore::Open(std::string& error) {
    Close();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually provides a handle even when opening fails, and the detailed message is
        // read from it; without one only the code's general text is left.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    } else {
        // Set before Configure, whose first statement may already meet another connection's lock.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        rc = Configure(error);
    }
    if (rc == SQLITE_OK && !PassesQuickCheck()) {
        error = "integrity check failed";
        // This code is not transient, so the constructor moves the file aside.
        rc = SQLITE_CORRUPT;
    }
    if (rc != SQLITE_OK) Close();
    return rc;
}

// The value column has no declared type, so SQLite stores integers, floats and text just as they
// are bound, and Fetch can tell them apart.
int SettingsStore::Configure(std::string& error) {
    // The first statements read the file: a file that is not a store fails here.
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                           "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)"};
    for (const char* sql : setup) {
        if (Exec(sql, &error)) continue;
        int rc = sqlite3_extended_errcode(db_);
        // Exec reports only success or failure, so the code is taken from the connection; the
        // fallback keeps a failed step from being returned as SQLITE_OK.
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    return SQLITE_OK;
}

bool SettingsStore::PassesQuickCheck() const {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.Ok() || check.Step() != SQLITE_ROW) return false;
    // A sound database gives the single row "ok"; otherwise the rows describe problems, so the
    // first one is enough.
    const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
    return verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
}

void SettingsStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    // Cleared so that Close can be called again, as Open does at its start and the destructor at
    // the end.
    db_ = nullptr;
}

void SettingsStore::MoveAside(const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // nothing there to keep
    std::filesystem::path aside = AsideName(file_);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        log::Error("Settings store {} could not be opened ({}) nor moved aside ({})", file_.string(), reason,
                   ec.message());
        return;
    }
    // The write-ahead log and its index belong to the file they came with.
    for (std::string_view companion : {"-wal", "-shm"}) {
        std::error_code ignored;
        // The companions take the new name as their base, so the set-aside database still finds
        // its log, and the fresh store does not meet an old one.
        if (std::filesystem::exists(WithSuffix(file_, companion), ignored))
            std::filesystem::rename(WithSuffix(file_, companion), WithSuffix(aside, companion), ignored);
    }
    log::Error("Settings store {} could not be opened ({}); moved aside to {}, starting a fresh store", file_.string(),
               reason, aside.string());
}

void SettingsStore::OpenInMemory(const std::string& reason) {
    log::Error("Settings store {} cannot be used ({}); settings are kept in memory this session", file_.string(),
               reason);
    // From here on Put, DeleteKey, DeleteAll and Save return false, telling callers that the
    // change will not outlast the session.
    inMemory_ = true;
    sqlite3_open(":memory:", &db_);
    Exec("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value)");
}

bool SettingsStore::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        // With an error argument the text is left to the caller to report; without one it is
        // logged here.
        if (error)
            *error = text;
        else
            log::Error("Settings store: \"{}\" failed: {}", sql, text);
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// Looks up the data directory on each call. A reference from an earlier call dangles once the
// directory has changed or CloseShared has run.
SettingsStore& SettingsStore::Shared() {
    std::unique_ptr<SettingsStore>& shared = SharedSlot();
    std::filesystem::path file;
    try {
        file = DataDir() / kFileName;
    } catch (const std::exception& e) {
        // Logged only when there is no store yet or the current one has a file; later calls find
        // the fileless store and stay quiet.
        if (!shared || !shared->File().empty()) log::Error("Settings store: no data directory ({})", e.what());
    }
    // Without a directory the path is empty and equals that of the fileless store, which is
    // therefore kept along with its settings.
    if (!shared || shared->File() != file) shared = std::make_unique<SettingsStore>(file);
    return *shared;
}

void SettingsStore::CloseShared() { SharedSlot().reset(); }

bool SettingsStore::Put(std::string_view key, const Value& value) {
    // An existing key is replaced along with its type, so SetInt after SetString leaves an
    // integer.
    Statement put(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    if (!put.Ok()) return false;
    put.BindText(1, key);
    if (const auto* text = std::get_if<std::string>(&value))
        put.BindText(2, *text);
    else if (const auto* integer = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(put.Get(), 2, *integer);
    else
        sqlite3_bind_double(put.Get(), 2, std::get<double>(value));
    return put.Step() == SQLITE_DONE && !inMemory_;
}

// Gives nullopt for a missing key, for a failed query and for a stored null or blob.
std::optional<SettingsStore::Value> SettingsStore::Fetch(std::string_view key) const {
    Statement get(db_, "SELECT value FROM settings WHERE key = ?1");
    if (!get.Ok()) return std::nullopt;
    get.BindText(1, key);
    if (get.Step() != SQLITE_ROW) return std::nullopt;
    sqlite3_stmt* row = get.Get();
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_column_int64(row, 0)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(row, 0));
        case SQLITE_TEXT: {
            // The text is requested before its byte count, so the count refers to the UTF-8 form;
            // using it keeps any null characters inside the value.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0))));
        }
        default:
            return std::nullopt;
    }
}

bool SettingsStore::HasKey(std::string_view key) const {
    Statement has(db_, "SELECT 1 FROM settings WHERE key = ?1");
    if (!has.Ok()) return false;
    has.BindText(1, key);
    return has.Step() == SQLITE_ROW;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, Value(std::string(value)));
}

bool SettingsStore::SetInt(std::string_view key, std::int64_t value) { return Put(key, Value(value)); }

bool SettingsStore::SetFloat(std::string_view key, double value) { return Put(key, Value(value)); }

std::optional<std::string> SettingsStore::GetString(std::string_view key) const {
    auto value = Fetch(key);
    if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    return std::get<std::string>(std::move(*value));
}

std::optional<std::int64_t> SettingsStore::GetInt(std::string_view key) const {
    auto value = Fetch(key);
    // Floats are not converted: after SetFloat with 2.0, GetInt finds nothing.
    if (!value || !std::holds_alternative<std::int64_t>(*value)) return std::nullopt;
    return std::get<std::int64_t>(*value);
}

std::optional<double> SettingsStore::GetFloat(std::string_view key) const {
    auto value = Fetch(key);
    if (!value) return std::nullopt;
    // Integers are widened, so 3 reads as 3.0; beyond 2^53 the result may be rounded.
    if (const auto* integer = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&*value)) return *real;
    return std::nullopt;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    Statement del(db_, "DELETE FROM settings WHERE key = ?1");
    if (!del.Ok()) return false;
    del.BindText(1, key);
    // Deleting a key that does not exist also ends in SQLITE_DONE and counts as success.
    return del.Step() == SQLITE_DONE && !inMemory_;
}

bool SettingsStore::DeleteAll() { return Exec("DELETE FROM settings") && !inMemory_; }

bool SettingsStore::Save() { return !inMemory_ && Exec("PRAGMA wal_checkpoint(TRUNCATE)"); }

}  // namespace engine
