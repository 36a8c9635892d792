/*
 * Checks that a ticket signed with a shared secret comes back from Verify field by field until it
 * expires, and that changed tokens, another secret and malformed text are refused. Verify takes
 * the current time as an argument, so no test waits for a clock, and it reports the cause through
 * its last argument. Sign refuses a field that contains the separator.
 */
#include "server/TicketSigner.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(TicketSignerTest, ATicketSurvivesItsTokenAndNoFieldCanBeChanged) {
    const TicketSigner signer("the cluster's shared secret here");
    const Ticket t{"g-1", "0a1b2c3d4e5f", "u42", "1.0", true, 5000, 0xfeedULL};
    const std::string token = *signer.Sign(t);
    TicketRefusal why = TicketRefusal::Count;
    const auto back = signer.Verify(token, 4999, why);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serverId, "g-1");
    EXPECT_EQ(back->room, "0a1b2c3d4e5f");
    EXPECT_EQ(back->userId, "u42");
    EXPECT_EQ(back->gameVersion, "1.0");
    EXPECT_TRUE(back->create);
    EXPECT_EQ(back->nonce, 0xfeedULL);

    // The expiry itself is already too late: with 5000 in the ticket, 4999 passes and 5000 does
    // not.
    EXPECT_FALSE(signer.Verify(token, 5000, why));
    EXPECT_EQ(why, TicketRefusal::Expired);
    for (size_t at = 0; at < token.size(); ++at) {
        std::string changed = token;
        changed[at] = changed[at] == '1' ? '2' : '1';
        if (changed == token) continue;
        // Time 0 lies well before the expiry, so a refusal here cannot be due to age.
        EXPECT_FALSE(signer.Verify(changed, 0, why)) << at;
        EXPECT_EQ(why, TicketRefusal::Forged) << at;
    }
    EXPECT_FALSE(TicketSigner("some other secret entirely").Verify(token, 0, why));
    for (const char* junk : {"", "|", "1|a|b|c|d|1|9|f|", "no separators"}) EXPECT_FALSE(signer.Verify(junk, 0, why));
}

TEST(TicketSignerTest, FieldsHoldingTheSeparatorAreNotSigned) {
    const TicketSigner signer("the cluster's shared secret here");
    EXPECT_FALSE(signer.Sign({"g-1", "room", "u1", "1.0|create", false, 1, 1}));
    EXPECT_NE(TicketSigner::RandomSecret(), TicketSigner::RandomSecret());
}

}  // namespace
}  // namespace server
