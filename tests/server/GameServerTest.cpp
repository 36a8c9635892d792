// A game server of a cluster: it admits a connection only on a valid ticket
// for itself, that room, that user and game version, and only once.

#include "server/TicketSigner.h"
#include "tests/server/CoreFixture.h"

namespace server::test {
namespace {

// The core is built with a ticket signer here, and the tests sign their own tickets with the same
// one. A test makes a ticket with For, changes it if it is to be bad, and presents it with Enter,
// then reads the answers the transport recorded for that connection.
class GameServerTest : public CoreFixture {
protected:
    // The id has to equal the one For writes into its tickets, or each of them would be refused as
    // meant for another server.
    void SetUp() override {
        config.serverId = "g-0";
        core = std::make_unique<ServerCore>(config, transport, metrics, &signer);
    }

    // Valid for ten seconds of real time. Each call takes a new nonce, so two tickets for the same
    // room and user still count as two and neither is refused as a replay of the other.
    Ticket For(const std::string& room, const std::string& user, bool create = false) const {
        return {"g-0", room, user, "1.0", create, TicketSigner::UnixNowMs() + 10000, nextNonce++};
    }

    /// A connection that says hello and presents `token` for `room` as `user`.
    ConnId Enter(const std::string& token, const std::string& room, const std::string& user) {
        const ConnId id = nextId++;
        core->OnConnect(id, "10.1.0." + std::to_string(id) + ":6000", now);
        Send(id, Hello{kProtocolVersion, config.appId, "1.0"});
        // The room options go along with every entry, but matter when the ticket creates the room:
        // the first test finds the "forest" given here in the new room.
        Send(id, EnterRoom{token, room, user, MapRoom("forest")});
        return id;
    }

    // Room and user are taken from the ticket itself, so what the connection claims agrees with
    // what was signed.
    ConnId Enter(const Ticket& t) { return Enter(*signer.Sign(t), t.room, t.userId); }

    TicketSigner signer{"a secret of the cluster, 32 bytes"};
    mutable uint64_t nextNonce = 1;
};

TEST_F(GameServerTest, ATicketCreatesTheRoomItNamesAndAnotherJoinsIt) {
    const ConnId host = Enter(For("r1", "u-ann", true));
    EXPECT_EQ(transport.Last<Welcome>(host).userId, "u-ann") << "the ticket's user id";
    const auto created = transport.Last<JoinedRoom>(host);
    EXPECT_EQ(created.name, "r1");
    EXPECT_TRUE(created.created);
    EXPECT_EQ(created.options.customProperties.at("MapId"), Value("forest"));

    const ConnId guest = Enter(For("r1", "u-bob"));
    EXPECT_EQ(transport.Last<JoinedRoom>(guest).players.size(), 2u);
    EXPECT_EQ(core->RoomCount(), 1);
    // The signature is good and the room is there, yet a ticket that says create is refused rather
    // than turned into a join.
    EXPECT_EQ(transport.Last<OpFailed>(Enter(For("r1", "u-cid", true))).code, int32_t(ErrorCode::InvalidRequest))
        << "a room never exists twice";
}

TEST_F(GameServerTest, BadTicketsAreRefusedCountedAndTheConnectionClosed) {
    Enter(For("r1", "u-ann", true));
    // This ticket is never presented as it stands, only with a wrong room or user or in changed
    // copies. All of these share its nonce, and each must still be refused for its own reason, not
    // as a replay.
    const Ticket good = For("r1", "u-bob");
    std::string forged = *signer.Sign(good);
    // Turns the room name "r1" inside the signed text into "x1". The case below then asks for "x1"
    // too, so that the signature is all that can give the forgery away.
    forged[forged.find("r1")] = 'x';
    const Ticket used = For("r1", "u-eve");
    Enter(used);
    struct Case {
        const char* what;
        std::string token;
        std::string room;
        std::string user;
        TicketRefusal reason;
    };
    Ticket expired = good, elsewhere = good;
    expired.expiresAtUnixMs = TicketSigner::UnixNowMs() - 1;
    elsewhere.serverId = "g-1";  // e.g. a server that announced this one's address
    const Case cases[] = {
        {"forged", forged, "x1", "u-bob", TicketRefusal::Forged},
        {"signed with another secret", *TicketSigner("another secret, not the cluster's").Sign(good), "r1", "u-bob",
         TicketRefusal::Forged},
        {"expired", *signer.Sign(expired), "r1", "u-bob", TicketRefusal::Expired},
        {"replayed", *signer.Sign(used), "r1", "u-eve", TicketRefusal::Replayed},
        {"for another room", *signer.Sign(good), "r2", "u-bob", TicketRefusal::OtherRoom},
        {"for another server", *signer.Sign(elsewhere), "r1", "u-bob", TicketRefusal::OtherServer},
        {"for another user", *signer.Sign(good), "r1", "u-mallory", TicketRefusal::OtherUser},
        {"not a ticket", "garbage", "r1", "u-bob", TicketRefusal::Forged},
    };
    for (const Case& c : cases) {
        // Taken anew for each case because several share a reason: three of them count as Forged.
        const uint64_t before = metrics.totals.ticketsRefused[size_t(c.reason)];
        const ConnId id = Enter(c.token, c.room, c.user);
        EXPECT_TRUE(transport.To<JoinedRoom>(id).empty()) << c.what;
        EXPECT_TRUE(transport.To<Welcome>(id).empty()) << c.what;
        EXPECT_EQ(transport.To<Rejected>(id).size(), 1u) << c.what;
        EXPECT_TRUE(transport.closed.contains(id)) << c.what;
        EXPECT_EQ(metrics.totals.ticketsRefused[size_t(c.reason)], before + 1) << c.what;
    }
}

TEST_F(GameServerTest, NothingButATicketIsTakenBeforeItAndTheLobbyIsTheMastersJob) {
    const ConnId id = nextId++;
    core->OnConnect(id, "10.1.0.9:6000", now);
    Send(id, Hello{kProtocolVersion, config.appId, "1.0"});
    Send(id, CreateRoom{MapRoom("forest")});
    Send(id, JoinRandom{{}, 0});
    EXPECT_EQ(core->RoomCount(), 0);
    EXPECT_TRUE(transport.To<Welcome>(id).empty());
    // The create and the random join, one each. After a good entry the lobby and join requests
    // below add two more, which makes four.
    EXPECT_EQ(metrics.totals.malformed, 2u);

    const ConnId host = Enter(For("r1", "u-ann", true));
    Send(host, JoinLobby{});
    Send(host, JoinRoom{"r1"});
    EXPECT_TRUE(transport.To<LobbyJoined>(host).empty());
    EXPECT_EQ(metrics.totals.malformed, 4u);
}

}  // namespace
}  // namespace server::test
