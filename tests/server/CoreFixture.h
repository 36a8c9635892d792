#pragma once
// Drives a ServerCore without sockets: a transport that records (and decodes)
// everything the server sends, connections numbered from 1, and a virtual
// server clock the test moves by hand.

#include "server/ServerCore.h"

#include <gtest/gtest.h>

#include <set>

namespace server::test {

using namespace engine::net;

class RecordingTransport final : public Transport {
public:
    struct Sent {
        ConnId to;
        Channel channel;
        Message message;
    };

    void Send(ConnId to, Channel channel, const Bytes& bytes) override {
        auto message = Decode(bytes.data(), bytes.size());
        ASSERT_TRUE(message) << "the server sent bytes it cannot decode itself";
        sent.push_back({to, channel, std::move(*message)});
    }
    void SendToMany(const std::vector<ConnId>& to, Channel channel, const Bytes& bytes) override {
        for (ConnId id : to) Send(id, channel, bytes);
    }
    void Close(ConnId id) override { closed.insert(id); }

    /// Every message of type T sent to `to`, oldest first.
    template <class T>
    std::vector<T> To(ConnId to) const {
        std::vector<T> out;
        for (const Sent& s : sent)
            if (s.to == to && std::holds_alternative<T>(s.message)) out.push_back(std::get<T>(s.message));
        return out;
    }
    template <class T>
    T Last(ConnId to) const {
        auto all = To<T>(to);
        EXPECT_FALSE(all.empty());
        return all.empty() ? T{} : all.back();
    }

    std::vector<Sent> sent;
    std::set<ConnId> closed;
};

class CoreFixture : public testing::Test {
protected:
    void SetUp() override { Rebuild(); }

    void Rebuild() { core = std::make_unique<ServerCore>(config, transport, metrics); }

    /// A connection that has said hello with `version`, from an address of its own
    /// unless one is given ("ip:port").
    ConnId Connect(const std::string& version = "1.0", const std::string& address = "") {
        const ConnId id = nextId++;
        core->OnConnect(id,
                        address.empty()
                            ? "10.0." + std::to_string(id / 250) + "." + std::to_string(id % 250 + 1) + ":5000"
                            : address,
                        now);
        Send(id, Hello{kProtocolVersion, config.appId, version});
        return id;
    }

    template <class T>
    void Send(ConnId id, const T& message) {
        const Bytes bytes = Encode(message);
        core->OnMessage(id, bytes.data(), bytes.size(), now);
    }

    static RoomOptions MapRoom(const std::string& mapId, int maxPlayers = 8) {
        RoomOptions o;
        o.maxPlayers = maxPlayers;
        o.customProperties = {{"MapId", mapId}};
        o.lobbyKeys = {"MapId"};
        o.publishUserId = true;
        return o;
    }

    /// A connection that created a room with `options`; returns it and the room's name.
    std::pair<ConnId, std::string> Host(const RoomOptions& options, const std::string& version = "1.0") {
        const ConnId id = Connect(version);
        Send(id, CreateRoom{options});
        return {id, transport.Last<JoinedRoom>(id).name};
    }

    ConnId Guest(const std::string& room) {
        const ConnId id = Connect();
        Send(id, JoinRoom{room});
        return id;
    }

    void Advance(int64_t ms) {
        now += ms;
        core->Tick(now);
    }

    ServerConfig config;
    RecordingTransport transport;
    Metrics metrics;
    std::unique_ptr<ServerCore> core;
    ConnId nextId = 1;
    int64_t now = 1000;
};

}  // namespace server::test
