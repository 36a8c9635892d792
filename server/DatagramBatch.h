#pragma once
// A batch of UDP datagrams with their message headers, wired to them once, as
// sendmmsg and recvmmsg take them.

#include <enet/enet.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>

namespace server {

struct DatagramBatch {
    static constexpr size_t kSize = 64;

    struct Datagram {
        sockaddr_in peer{};
        uint32_t size = 0;
        bool truncated = false;
        uint8_t data[ENET_PROTOCOL_MAXIMUM_MTU];
    };

    DatagramBatch() {
        for (size_t i = 0; i < kSize; ++i) {
            parts[i] = {datagrams[i].data, sizeof datagrams[i].data};
            headers[i].msg_hdr.msg_name = &datagrams[i].peer;
            headers[i].msg_hdr.msg_namelen = sizeof datagrams[i].peer;
            headers[i].msg_hdr.msg_iov = &parts[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
    }
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    std::array<Datagram, kSize> datagrams;
    std::array<mmsghdr, kSize> headers{};
    std::array<iovec, kSize> parts{};
    size_t count = 0;
    size_t next = 0;  ///< receive side: the next datagram to hand on
};

}  // namespace server
