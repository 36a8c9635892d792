#include "platform/services/LocalStoreLedger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Writes all of `text` to `fd` and flushes it to the disk.
bool WriteAllAndSync(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::fsync(fd) == 0;
}

// Flushes the folder entry of a rename, so the new name survives a power loss too.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces `file` by `text` durably: a kill at any moment leaves the old file or the new one.
bool ReplaceDurably(const fs::path& file, std::string_view text, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = WriteAllAndSync(fd, text);
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        error = std::strerror(written ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // The new content is on disk either way; a folder that cannot be flushed only risks the
    // rename itself on a power loss, which leaves the old ledger.
    SyncFolder(file.parent_path());
    return true;
}

std::string NewTransactionId() {
    static std::mt19937_64 random{std::random_device{}()};
    return fmt::format("local-{:016x}{:016x}", random(), random());
}

}  // namespace

LocalStoreLedger::LocalStoreLedger(fs::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (json::TryRead(text.str(), *this, &error)) return;
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const fs::path aside = file_.string() + ".unreadable-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    log::Error("Store ledger {}: {}; kept aside as {}, starting empty", file_.string(), error, aside.string());
}

bool LocalStoreLedger::IsUnconfirmed(std::string_view productId) const {
    return std::any_of(unconfirmed.begin(), unconfirmed.end(),
                       [&](const LedgerEntry& e) { return e.productId == productId; });
}

bool LocalStoreLedger::Owns(std::string_view productId) const {
    return std::find(owned.begin(), owned.end(), productId) != owned.end();
}

std::string LocalStoreLedger::AddUnconfirmed(std::string_view productId, bool nonConsumable) {
    LedgerEntry entry{NewTransactionId(), std::string(productId)};
    unconfirmed.push_back(entry);
    if (nonConsumable) owned.emplace_back(productId);
    if (Write()) return entry.transactionId;
    unconfirmed.pop_back();
    if (nonConsumable) owned.pop_back();
    return {};
}

bool LocalStoreLedger::Confirm(std::string_view transactionId) {
    auto it = std::find_if(unconfirmed.begin(), unconfirmed.end(),
                           [&](const LedgerEntry& e) { return e.transactionId == transactionId; });
    if (it == unconfirmed.end()) return true;
    const LedgerEntry removed = *it;
    const auto at = unconfirmed.erase(it);
    if (Write()) return true;
    unconfirmed.insert(at, removed);
    return false;
}

bool LocalStoreLedger::Write() const {
    if (file_.empty()) return true;
    std::string error;
    if (ReplaceDurably(file_, json::Write(*this), error)) return true;
    log::Error("Store ledger {}: not written: {}", file_.string(), error);
    return false;
}

}  // namespace engine
