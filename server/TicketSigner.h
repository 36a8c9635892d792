#pragma once
// Signs and checks join tickets with HMAC-SHA256 under a secret every master
// and game server of a cluster shares. A token is the ticket's fields in
// text, separated by '|', followed by the hex signature of all before it.
// The secret is held here only and never logged.

#include "server/Ticket.h"

#include <string>

namespace server {

class TicketSigner final : public TicketCheck {
public:
    explicit TicketSigner(std::string secret);

    /// The token of `ticket`; nullopt when a field holds the separator '|'.
    std::optional<std::string> Sign(const Ticket& ticket) const;
    /// The ticket of `token` at wall-clock time `nowUnixMs`, or nullopt with the refusal.
    std::optional<Ticket> Verify(const std::string& token, int64_t nowUnixMs, TicketRefusal& refusal) const;
    /// Verify at the current wall-clock time.
    std::optional<Ticket> Check(const std::string& token, TicketRefusal& refusal) const override;

    /// Milliseconds since 1970 on the wall clock, the time base of ticket expiry.
    static int64_t UnixNowMs();
    /// A secret of `bytes` random bytes, hex, for a process that signs and checks its own tickets.
    static std::string RandomSecret(size_t bytes = 32);

private:
    std::string Mac(const std::string& payload) const;

    std::string secret;
};

}  // namespace server
