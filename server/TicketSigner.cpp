/*
 * Turns a ticket into a line of signed text and back. Sign joins the fields with '|' and appends
 * the HMAC of that text; Verify recomputes the HMAC over what precedes the last '|' and parses the
 * fields after the signatures agree. Both depend on the same field order and number bases, so a
 * change to the payload in Sign needs a matching one in Verify, kFieldCount and kVersion. No
 * record of seen tokens is kept here, so a token verifies repeatedly until it expires.
 */
#include "server/TicketSigner.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <chrono>
#include <vector>

namespace server {

namespace {

constexpr char kVersion[] = "1";
constexpr char kSeparator = '|';
constexpr size_t kFieldCount = 9;  // version, 7 fields, signature

std::string Hex(const unsigned char* data, size_t size) {
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) out += fmt::format("{:02x}", data[i]);
    return out;
}

// Empty fields are kept, so "a||b" gives three parts and the field positions stay fixed.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char ch : text) {
        if (ch == kSeparator)
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    return parts;
}

// The whole text must be one number that fits T: "12x" and " 12" both fail.
template <class T>
bool ParseNumber(const std::string& text, T& out, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

TicketSigner::TicketSigner(std::string secret_) : secret(std::move(secret_)) {}

std::string TicketSigner::Mac(const std::string& payload) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), digest, &length);
    return Hex(digest, length);
}

std::optional<std::string> TicketSigner::Sign(const Ticket& t) const {
    // A '|' inside a text field would shift the fields after it when Verify splits the token.
    for (const std::string* field : {&t.serverId, &t.room, &t.userId, &t.gameVersion})
        if (field->find(kSeparator) != std::string::npos) return std::nullopt;
    const std::string payload = fmt::format("{}|{}|{}|{}|{}|{}|{}|{:x}", kVersion, t.serverId, t.room, t.userId,
                                            t.gameVersion, t.create ? 1 : 0, t.expiresAtUnixMs, t.nonce);
    return payload + kSeparator + Mac(payload);
}

std::optional<Ticket> TicketSigner::Verify(const std::string& token, int64_t nowUnixMs, TicketRefusal& refusal) const {
    // Forged also covers malformed tokens. It stays set on success too, so it means something only
    // together with nullopt.
    refusal = TicketRefusal::Forged;
    const size_t cut = token.rfind(kSeparator);
    if (cut == std::string::npos) return std::nullopt;
    const std::string expected = Mac(token.substr(0, cut));
    const std::string given = token.substr(cut + 1);
    // The sizes must match first, as CRYPTO_memcmp reads the same number of bytes from both; its
    // running time does not depend on where they differ.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0)
        return std::nullopt;
    const std::vector<std::string> parts = Split(token);
    Ticket t;
    int create = 0;
    if (parts.size() != kFieldCount || parts[0] != kVersion || !ParseNumber(parts[5], create) ||
        !ParseNumber(parts[6], t.expiresAtUnixMs) || !ParseNumber(parts[7], t.nonce, 16))
        return std::nullopt;
    t.serverId = parts[1];
    t.room = parts[2];
    t.userId = parts[3];
    t.gameVersion = parts[4];
    t.create = create == 1;
    // A ticket is already expired at the very millisecond it names.
    if (t.expiresAtUnixMs <= nowUnixMs) {
        refusal = TicketRefusal::Expired;
        return std::nullopt;
    }
    return t;
}

std::optional<Ticket> TicketSigner::Check(const std::string& token, TicketRefusal& refusal) const {
    return Verify(token, UnixNowMs(), refusal);
}

int64_t TicketSigner::UnixNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string TicketSigner::RandomSecret(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
    return Hex(raw.data(), raw.size());
}

}  // namespace server
