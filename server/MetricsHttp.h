#pragma once
// A tiny HTTP/1.0 responder on a loopback TCP port: every request gets the
// plain-text counters of the server. Non-blocking, polled by the server loop;
// a slow or silent client is dropped after a short while, never waited for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace server {

class MetricsHttp {
public:
    MetricsHttp() = default;
    ~MetricsHttp();
    MetricsHttp(const MetricsHttp&) = delete;
    MetricsHttp& operator=(const MetricsHttp&) = delete;

    /// Listens on 127.0.0.1:`port` (0 = any free port); false if it cannot.
    bool Listen(uint16_t port);
    uint16_t Port() const { return boundPort; }
    /// Accepts and answers whatever is waiting, without blocking; `body`
    /// is called only when a request is complete.
    void Poll(const std::function<std::string()>& body, int64_t nowMs);

private:
    struct Client {
        int fd = -1;
        std::string request;
        int64_t acceptedAtMs = 0;
    };
    void Answer(Client& client, const std::string& body);

    int listenFd = -1;
    uint16_t boundPort = 0;
    std::vector<Client> clients;
};

}  // namespace server
