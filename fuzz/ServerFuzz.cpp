// libFuzzer target: arbitrary bytes into the room server's decoder and
// handlers. Each input is a script of chunks
//     [selector byte][length byte][length bytes of message]
// run against a fresh server in which three connections have already said
// hello, the first hosts a room with one networked object and the second has
// joined it, so the bytes reach every handler in every state. The selector's
// low two bits pick the connection (3 is one that never said hello); bit 2
// disconnects it after the message, bit 3 moves the clock and runs the
// server's housekeeping. Unless bit 4 is set, the first two message bytes
// become a MessagePack array header (0-15 items) and a valid message kind.

#include "platform/net/protocol/Codec.h"
#include "server/ServerCore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace engine::net;

// Decodes everything the server sends, so its own output is fuzzed too.
class CheckingTransport final : public server::Transport {
public:
    void Send(server::ConnId, Channel, const Bytes& bytes) override {
        if (!Decode(bytes.data(), bytes.size())) __builtin_trap();  // the server sent what it cannot read
    }
    void SendToMany(const std::vector<server::ConnId>& to, Channel c, const Bytes& bytes) override {
        if (!to.empty()) Send(to.front(), c, bytes);
    }
    void Close(server::ConnId) override {}
};

template <class T>
void Deliver(server::ServerCore& core, server::ConnId id, const T& message, int64_t now) {
    const Bytes bytes = Encode(message);
    core.OnMessage(id, bytes.data(), bytes.size(), now);
}

void Prepare(server::ServerCore& core, int64_t now) {
    for (server::ConnId id = 1; id <= 4; ++id) core.OnConnect(id, "fuzz", now);
    for (server::ConnId id = 1; id <= 3; ++id) Deliver(core, id, Hello{kProtocolVersion, "baton", "1.0"}, now);
    RoomOptions options;
    options.customProperties = {{"MapId", "m"}};
    options.lobbyKeys = {"MapId"};
    options.playerTtlMs = 100;
    Deliver(core, 1, CreateRoom{options}, now);
    Deliver(core, 2, JoinRandom{{{"MapId", "m"}}, 0}, now);
    Deliver(core, 1, Instantiate{"car", {}, {}, {true}}, now);
    Deliver(core, 3, JoinLobby{}, now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingTransport transport;
    server::Metrics metrics;
    server::ServerConfig config;
    config.maxMalformed = 1000;
    server::ServerCore core(config, transport, metrics);
    int64_t now = 1000;
    Prepare(core, now);

    std::vector<uint8_t> message;
    for (size_t at = 0; at + 2 <= size;) {
        const uint8_t selector = data[at];
        size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* body = data + at + 2;
        at += 2 + length;
        const server::ConnId id = 1 + (selector & 3);
        message.clear();
        if (!(selector & 16) && length >= 2) {
            // an array header and a real kind, so what is fuzzed is the fields
            message.push_back(uint8_t(0x90 | (body[0] & 0x0f)));
            message.push_back(uint8_t(1 + body[1] % 31));
            body += 2;
            length -= 2;
        }
        message.insert(message.end(), body, body + length);
        core.OnMessage(id, message.data(), message.size(), now);
        if (selector & 8) {
            now += 60;
            core.Tick(now);
        }
        if (selector & 4) core.OnDisconnect(id, now);
    }
    core.Tick(now + 100000);
    return 0;
}
