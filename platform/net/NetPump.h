#pragma once
// Runs a room-service client's Pump() once per frame, so its callbacks reach
// the game between frames on the main thread. Put one on a persistent object
// (the connection outlives scenes); the client, the shared one by default,
// must outlive the component.

#include "platform/core/Component.h"
#include "platform/net/NetClient.h"

namespace engine::net {

class NetPump : public Component {
public:
    explicit NetPump(NetClient& client = NetClient::Shared()) : client(client) {}
    void Update() override { client.Pump(); }

private:
    NetClient& client;
};

}  // namespace engine::net
